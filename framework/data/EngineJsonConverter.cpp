/*
 * Forwards both directions of the JSON text conversion to the engine's converter, adding no
 * formatting or checks here.
 */
#include "framework/data/EngineJsonConverter.h"

namespace dravent {

std::string EngineJsonConverter::Write(const nlohmann::json& value) const {
    return engine::JsonConverter::Dump(value);
}

engine::Result<nlohmann::json> EngineJsonConverter::Read(std::string_view text) const {
    return engine::JsonConverter::Parse(text);
}

}  // namespace dravent
