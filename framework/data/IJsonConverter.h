#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/prefs/JsonConverter.h"
#include "engine/prefs/JsonMath.h"

namespace dravent {

// Turns values of any type with JSON conversions (the engine's math types included) into JSON
// text and back. The typed half is nlohmann's conversions; an implementation decides only how a
// JSON value becomes text.
class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    template <class T>
    std::string Serialize(const T& obj) const {
        return Write(nlohmann::json(obj));
    }
    // The value, or what is wrong with the text and where.
    template <class T>
    engine::Result<T> Deserialize(std::string_view json) const {
        engine::Result<nlohmann::json> value = Read(json);
        if (!value) return value.GetError();
        return engine::JsonConverter::FromValue<T>(value.Value());
    }

    virtual std::string Write(const nlohmann::json& value) const = 0;
    virtual engine::Result<nlohmann::json> Read(std::string_view text) const = 0;
};

}  // namespace dravent
