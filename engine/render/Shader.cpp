/*
 * Translates shader kinds to names and back through the table ENGINE_ENUM declares, and gives each
 * kind its fallback render queue. A new kind needs an entry in that table.
 */
#include "engine/render/Shader.h"

#include "engine/core/Reflection.h"

// Names for messages; the member names are the words.
ENGINE_ENUM(engine::ShaderKind, (Standard, 0), (Unlit, 1), (Projector, 2))

namespace engine {

std::string_view ShaderName(ShaderKind kind) {
    const std::string_view name = EnumToString(kind);
    // A value without an entry still prints as something.
    return name.empty() ? "?" : name;
}

std::optional<ShaderKind> FindShader(std::string_view name) {
    ShaderKind kind{};
    if (StringToEnum(name, kind)) return kind;
    return std::nullopt;
}

int DefaultRenderQueue(ShaderKind kind) {
    return kind == ShaderKind::Projector ? kQueueTransparent : kQueueGeometry;
}

}  // namespace engine
