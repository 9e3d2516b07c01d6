#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The engine's shaders. Materials name one; the renderer compiles its variants on demand.
enum class ShaderKind {
    Standard,   // lit: one directional light, ambient, main texture x colour, shadows
    Unlit,      // colour x main texture x vertex colour: sprites, lines, particles, UI
    Projector,  // a texture cast along a projector's frustum onto the geometry inside it
};

std::string_view ShaderName(ShaderKind kind);  // "Standard", "Unlit", "Projector"
std::optional<ShaderKind> FindShader(std::string_view name);
// The queue a material of this shader draws in when its own queue is -1. (Projector materials
// are drawn by their projectors, after the opaque queues, whatever their queue.)
int DefaultRenderQueue(ShaderKind kind);

// Render queues. Up to kQueueAlphaTestEnd draws as opaque (front to back, batched); above it as
// transparent (back to front).
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueAlphaTest = 2450;
inline constexpr int kQueueAlphaTestEnd = 2500;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

// Keywords the shaders understand.
inline constexpr std::string_view kKeywordAlphaTest = "_ALPHATEST_ON";
inline constexpr std::string_view kKeywordAlphaBlend = "_ALPHABLEND_ON";
inline constexpr std::string_view kKeywordAlphaPremultiply = "_ALPHAPREMULTIPLY_ON";

// Blend factors as materials store them in "_SrcBlend" / "_DstBlend".
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};
inline constexpr int kBlendFactorCount = 11;

// Face culling as materials store it in "_Cull".
enum class CullMode : int { Off = 0, Front = 1, Back = 2 };

}  // namespace engine
