#pragma once
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// What went wrong and where, in words a user or level designer can act on.
struct Error {
    std::string message;
};

// A value, or the error that prevented it. For failures a user can cause (bad files, missing
// devices); programmer mistakes are assertions instead.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : _state(std::move(value)) {}
    Result(Error error) : _state(std::move(error)) {}
    static Result Fail(std::string message) { return Result(Error{std::move(message)}); }

    bool Ok() const { return std::holds_alternative<T>(_state); }
    explicit operator bool() const { return Ok(); }
    T& Value() & {
        assert(Ok());
        return std::get<T>(_state);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<T>(_state);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<T>(std::move(_state));
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    const std::string& ErrorMessage() const {
        assert(!Ok());
        return std::get<Error>(_state).message;
    }
    const Error& GetError() const { return std::get<Error>(_state); }

private:
    std::variant<T, Error> _state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : _error(std::move(error.message)), _failed(true) {}
    static Result Fail(std::string message) { return Result(Error{std::move(message)}); }
    bool Ok() const { return !_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& ErrorMessage() const { return _error; }
    Error GetError() const { return Error{_error}; }

private:
    std::string _error;
    bool _failed = false;
};

}  // namespace engine
