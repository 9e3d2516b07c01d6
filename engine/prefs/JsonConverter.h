#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

// Compact JSON text to and from any value that nlohmann-json can convert (standard types, and
// every type with to_json/from_json; JsonMath.h adds the engine's math types).
class JsonConverter {
public:
    // Compact text, no indentation. Bytes that are not valid UTF-8 inside strings become U+FFFD,
    // since JSON text cannot carry them.
    template <class T>
    static std::string ToJson(const T& value) {
        return Dump(nlohmann::json(value));
    }
    static std::string Dump(const nlohmann::json& json) {
        return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }

    // The value, or a message saying what is wrong with the text and where.
    template <class T>
    static Result<T> FromJson(std::string_view text) {
        Result<nlohmann::json> json = Parse(text);
        if (!json) return json.GetError();
        return FromValue<T>(json.Value());
    }
    // The two halves of FromJson: text to a JSON value, and a JSON value to a T.
    static Result<nlohmann::json> Parse(std::string_view text) {
        try {
            return Result<nlohmann::json>(nlohmann::json::parse(text.begin(), text.end()));
        } catch (const nlohmann::json::parse_error& error) {
            return Error{"invalid JSON text: " + Describe(error)};
        } catch (const nlohmann::json::exception& error) {
            return Error{"JSON text does not fit the value: " + Describe(error)};
        }
    }
    template <class T>
    static Result<T> FromValue(const nlohmann::json& json) {
        try {
            return Result<T>(json.template get<T>());
        } catch (const nlohmann::json::exception& error) {
            return Error{"JSON text does not fit the value: " + Describe(error)};
        }
    }

private:
    // nlohmann's messages start with "[json.exception.<kind>.<id>] ", noise for a reader.
    static std::string Describe(const nlohmann::json::exception& error) {
        std::string_view text = error.what();
        if (!text.empty() && text.front() == '[') {
            const auto end = text.find("] ");
            if (end != std::string_view::npos) text.remove_prefix(end + 2);
        }
        return std::string(text);
    }
};

}  // namespace engine
