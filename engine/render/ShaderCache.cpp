/*
 * Builds GL programs on demand and keeps each outcome, program or error text, under one integer
 * key. Later requests for the same key reach neither the source generator nor the compiler.
 */
#include "engine/render/ShaderCache.h"

#include <fmt/format.h>

#include "engine/core/Reflection.h"
#include "engine/render/ShaderSources.h"

// Names for messages; the member names are the words.
ENGINE_ENUM(engine::ProgramKind, (Standard, 0), (Unlit, 1), (Projector, 2), (ShadowDepth, 3))

namespace engine {

namespace {
std::string_view KindName(ProgramKind kind) {
    return EnumToString(kind);
}
}  // namespace

Result<ShaderProgram*> ShaderCache::Get(ProgramKind kind, uint32_t variant) {
    // The variant takes the low 8 bits, so its flags must stay below 256 or keys would collide.
    // Projector (2) with variant 5 gives 517.
    const uint32_t key = (static_cast<uint32_t>(kind) << 8) | variant;
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        const ShaderSource source = ShaderSourceFor(kind, variant);
        auto built = ShaderProgram::Build(fmt::format("{} (variant {})", KindName(kind), variant),
                                          source.vertex, source.fragment);
        Entry entry;
        if (built)
            entry.program = std::move(built).Value();
        else
            entry.error = built.ErrorMessage();
        it = _entries.emplace(key, std::move(entry)).first;
    }
    if (!it->second.program) return Result<ShaderProgram*>::Fail(it->second.error);
    // The cache keeps ownership; the pointer lasts until Abandon or the cache's end.
    return it->second.program.get();
}

void ShaderCache::Abandon() {
    // Programs forget their GL names first, so the destructors run by clear() delete nothing.
    for (auto& [key, entry] : _entries)
        if (entry.program) entry.program->Abandon();
    _entries.clear();
}

}  // namespace engine
