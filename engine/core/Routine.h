#pragma once
// Frame-stepped routines on C++20 coroutines:
//
//   Routine Blink(Light& light) {
//       for (;;) { light.Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   component.StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait. Awaiting another Routine runs it to its end first.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Handle.h"

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until };

// What the running chain of routines waits for; one per started routine.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;  // a time point on the clock named by kind
    std::function<bool()> condition;
    std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait is over
    const class Time* time = nullptr;
    uint64_t setInFrame = 0;       // a wait is never over in the frame that began it...
    bool setAtEndOfFrame = false;  // ...nor an end-of-frame wait begun at the end of a frame
};

class [[nodiscard]] Routine {
public:
    struct promise_type {
        WaitState* state = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.state->leaf = p.continuation;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

    // Awaiting a routine from inside another: the inner one runs now, the outer resumes after.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept {
        auto& p = _handle.promise();
        p.state = outer.promise().state;
        p.continuation = outer;
        p.state->kind = WaitKind::None;
        p.state->leaf = _handle;
        return _handle;
    }
    void await_resume() {
        if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
    }

private:
    Handle _handle;
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().state->kind = K;
        h.promise().state->leaf = h;
    }
    void await_resume() const noexcept {}
};
double ScaledNow(const Time* time);
double RealNow(const Time* time);
}  // namespace detail

// Resumes in the next frame's routine phase.
struct WaitFrame : detail::SimpleWait<WaitKind::NextFrame> {};
// Resumes after this frame has been rendered.
struct WaitEndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};

// Resumes once this many seconds of scaled time have passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto* s = h.promise().state;
        s->kind = WaitKind::ScaledSeconds;
        s->until = detail::ScaledNow(s->time) + seconds;
        s->leaf = h;
    }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of real (unscaled) time have passed.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto* s = h.promise().state;
        s->kind = WaitKind::RealSeconds;
        s->until = detail::RealNow(s->time) + seconds;
        s->leaf = h;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase in which the condition holds (checked each frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        auto* s = h.promise().state;
        s->kind = WaitKind::Until;
        s->condition = std::move(condition);
        s->leaf = h;
    }
    void await_resume() const noexcept {}
};

// A started routine. Safe to keep after the routine has ended.
using RoutineHandle = Handle<struct RoutineTag>;

}  // namespace engine
