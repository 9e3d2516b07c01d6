#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {

// The renderer's programs, built the first time a kind and variant is drawn. A program that
// fails to build is remembered, so the failure is reported once and not retried every frame.
class ShaderCache {
public:
    Result<ShaderProgram*> Get(ProgramKind kind, uint32_t variant);
    // The context is gone: drop every program without GL calls.
    void Abandon();

private:
    struct Entry {
        std::unique_ptr<ShaderProgram> program;
        std::string error;
    };
    std::map<uint32_t, Entry> _entries;
};

}  // namespace engine
