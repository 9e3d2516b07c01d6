#include "engine/render/Shader.h"

namespace engine {

std::string_view ShaderName(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Standard:
            return "Standard";
        case ShaderKind::Unlit:
            return "Unlit";
        case ShaderKind::Projector:
            return "Projector";
    }
    return "?";
}

std::optional<ShaderKind> FindShader(std::string_view name) {
    for (ShaderKind kind : {ShaderKind::Standard, ShaderKind::Unlit, ShaderKind::Projector})
        if (ShaderName(kind) == name) return kind;
    return std::nullopt;
}

int DefaultRenderQueue(ShaderKind kind) {
    return kind == ShaderKind::Projector ? kQueueTransparent : kQueueGeometry;
}

}  // namespace engine
