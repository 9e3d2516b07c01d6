#pragma once
#include "framework/data/IJsonConverter.h"

namespace dravent {

// The engine's JSON text: compact, no indentation.
class EngineJsonConverter final : public IJsonConverter {
public:
    std::string Write(const nlohmann::json& value) const override;
    engine::Result<nlohmann::json> Read(std::string_view text) const override;
};

}  // namespace dravent
