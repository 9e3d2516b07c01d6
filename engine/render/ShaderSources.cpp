/*
 * Assembles GLSL text for a program kind and a set of variant flags. Both stages start with the
 * same generated header, whose defines switch parts of the fixed source strings on or off. One
 * vertex shader serves every kind, while the fragment stage is a shared block of inputs and
 * uniforms followed by the kind's own main. The depth pass takes neither, only an empty main.
 * Declarations here must agree by name and type across the pieces, since they meet only when the
 * driver compiles and links them.
 */
#include "engine/render/ShaderSources.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Per-instance attributes carry the world matrix and a tint, so that items sharing a mesh and a
// material draw in one instanced call.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in float a_bone;
layout(location = 5) in vec4 a_model0;
layout(location = 6) in vec4 a_model1;
layout(location = 7) in vec4 a_model2;
layout(location = 8) in vec4 a_model3;
layout(location = 9) in vec4 a_tint;

uniform mat4 u_viewProj;
uniform vec4 _MainTex_ST;
#ifdef SKINNED
// The bones of every instance of the draw, one instance's after another's.
uniform mat4 u_bones[MAX_BONES];
uniform int u_boneStride;
#endif

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;

void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
#ifdef SKINNED
    model = model * u_bones[clamp(gl_InstanceID * u_boneStride + int(a_bone + 0.5), 0,
                                  MAX_BONES - 1)];
#endif
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = transpose(inverse(mat3(model))) * a_normal;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = a_color * a_tint;
    gl_Position = u_viewProj * world;
}
)";

// Goes ahead of a kind's main, which relies on these names. Finish is the last step before output:
// under PREMULTIPLY, colour 0.8 with alpha 0.5 leaves as 0.4, otherwise it passes unchanged.
constexpr const char* kFragmentCommon = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Cutoff;

vec4 Finish(vec4 c) {
#ifdef PREMULTIPLY
    c.rgb *= c.a;
#endif
    return c;
}
)";

// Points outside the shadow map's sides or beyond its far end count as lit. The bias grows from 1
// time its base when the face meets the light head on (ndl 1) to 4 times at ndl 0. Four comparing
// taps are averaged and then weakened by the strength: half in shadow at strength 0.5 gives 0.75.
// Only the directional light is scaled by this; ambient light stays whole. Normals are flipped on
// back faces so both sides can be lit.
constexpr const char* kStandard = R"(
uniform vec3 u_lightDir;    // the way the light travels
uniform vec3 u_lightColor;  // colour x intensity; black without a light
uniform vec3 u_ambient;
uniform mat4 u_shadowMatrix;
uniform highp sampler2DShadow u_shadowMap;
uniform float u_shadowStrength;  // 0 without shadows
uniform float u_shadowBias;
uniform vec2 u_shadowTexel;

float Lit(vec3 world, float ndl) {
    if (u_shadowStrength <= 0.0) return 1.0;
    vec3 p = (u_shadowMatrix * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Grazing faces need more bias to keep off their own shadow.
    float ref = p.z - u_shadowBias * (1.0 + 3.0 * (1.0 - ndl));
    vec2 h = u_shadowTexel;
    float sum = texture(u_shadowMap, vec3(p.xy + vec2(-h.x, -h.y), ref)) +
                texture(u_shadowMap, vec3(p.xy + vec2(h.x, -h.y), ref)) +
                texture(u_shadowMap, vec3(p.xy + vec2(-h.x, h.y), ref)) +
                texture(u_shadowMap, vec3(p.xy + vec2(h.x, h.y), ref));
    return mix(1.0, sum * 0.25, u_shadowStrength);
}

void main() {
    vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef ALPHATEST
    if (albedo.a < _Cutoff) discard;
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -u_lightDir), 0.0);
    vec3 light = u_ambient + u_lightColor * ndl * Lit(v_world, ndl);
    o_color = Finish(vec4(albedo.rgb * light, albedo.a));
}
)";

// The alpha test runs before Finish, as in the other kinds, so the cutoff compares the alpha after
// texture, colour and tint are multiplied.
constexpr const char* kUnlit = R"(
void main() {
    vec4 c = texture(_MainTex, v_uv) * _Color * v_color;
#ifdef ALPHATEST
    if (c.a < _Cutoff) discard;
#endif
    o_color = Finish(c);
}
)";

// The mark is the projector's texture, laid along its orthographic frustum; surfaces facing away
// from the projector, and everything outside the frustum (past the far clip too), get none.
constexpr const char* kProjector = R"(
uniform mat4 u_projector;
uniform vec3 u_projectorDir;

void main() {
    vec3 p = (u_projector * vec4(v_world, 1.0)).xyz;
    if (any(greaterThan(abs(p), vec3(1.0)))) discard;
    if (dot(normalize(v_normal), -u_projectorDir) <= 0.0) discard;
    vec4 mark = texture(_MainTex, p.xy * 0.5 + 0.5) * _Color;
#ifdef ALPHATEST
    if (mark.a < _Cutoff) discard;
#endif
    o_color = Finish(mark);
}
)";

// No colour output is declared: the depth written is the one rasterised from the vertex stage's
// position.
constexpr const char* kDepth = R"(
void main() {}
)";

// The #version line has to come first in a GLSL ES 3.00 shader, so nothing may be put ahead of
// this text. Variant 5, for example, is alpha test plus skinned, and adds ALPHATEST and SKINNED.
std::string Header(uint32_t variant) {
    std::string h = "#version 300 es\nprecision highp float;\n";
    h += fmt::format("#define MAX_BONES {}\n", kMaxBones);
    if (variant & kVariantAlphaTest) h += "#define ALPHATEST 1\n";
    if (variant & kVariantPremultiply) h += "#define PREMULTIPLY 1\n";
    if (variant & kVariantSkinned) h += "#define SKINNED 1\n";
    return h;
}

}  // namespace

ShaderSource ShaderSourceFor(ProgramKind kind, uint32_t variant) {
    const std::string header = Header(variant);
    // Skinned vertices find their matrix by instance: with a stride of 10, bone 3 of instance 2
    // reads entry 23. Adding 0.5 rounds the float bone index, and the clamp keeps the result
    // within the array.
    ShaderSource source{header + kVertex, header};
    switch (kind) {
        case ProgramKind::Standard:
            source.fragment += std::string(kFragmentCommon) + kStandard;
            break;
        case ProgramKind::Unlit:
            source.fragment += std::string(kFragmentCommon) + kUnlit;
            break;
        case ProgramKind::Projector:
            source.fragment += std::string(kFragmentCommon) + kProjector;
            break;
        case ProgramKind::ShadowDepth:
            // The shared block is left out because it declares a colour output and inputs this
            // pass has no use for.
            source.fragment += kDepth;
            break;
    }
    return source;
}

}  // namespace engine
