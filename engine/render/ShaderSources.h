#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The GL programs the renderer builds: the three material shaders and the shadow-map pass.
enum class ProgramKind : uint8_t { Standard, Unlit, Projector, ShadowDepth };

// Variant switches, compiled in as #defines.
enum ProgramVariant : uint32_t {
    kVariantAlphaTest = 1u << 0,
    kVariantPremultiply = 1u << 1,
    kVariantSkinned = 1u << 2,
};

// Bones of one skinned draw, shared by its instances: 48 matrices stay well inside the 256
// vertex uniform vectors every GL ES 3 device has.
inline constexpr int kMaxBones = 48;

struct ShaderSource {
    std::string vertex;
    std::string fragment;
};

// GLSL ES 3.00 for a program and variant.
ShaderSource ShaderSourceFor(ProgramKind kind, uint32_t variant);

}  // namespace engine
