#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// A named shader input. Ints are kept as floats (as shaders read them); colours as vectors.
struct MaterialProperty {
    std::string name;
    std::variant<float, Vec4, Ref<Texture>> value;
};

// A shader with its inputs: named properties, keywords, a render queue and tags. Shared by
// identity: renderers that show the same material hold the same object, and changing it changes
// them all; CopyOf makes an independent one.
//
// The properties that steer drawing: "_Color", "_MainTex" (+ "_MainTex_ST" scale and offset),
// "_Cutoff" (with _ALPHATEST_ON), "_SrcBlend" / "_DstBlend" (BlendFactor values), "_ZWrite"
// (0 or 1), "_Cull" (CullMode); "_Mode" is kept for tools. Keywords: _ALPHATEST_ON discards
// below the cutoff, _ALPHAPREMULTIPLY_ON multiplies colour by alpha before blending,
// _ALPHABLEND_ON marks a blended material (the blend itself follows _SrcBlend/_DstBlend).
class Material : public Object {
public:
    explicit Material(ShaderKind shader = ShaderKind::Standard, std::string name = {});
    // A new material with the same shader, values, keywords, queue and tags.
    static std::unique_ptr<Material> CopyOf(const Material& source);

    ShaderKind Shader() const { return _shader; }

    bool HasProperty(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const Vec4& value);
    void SetTexture(std::string_view name, Texture* texture);
    void SetTextureScale(std::string_view name, const Vec2& scale);
    void SetTextureOffset(std::string_view name, const Vec2& offset);
    // A missing property (or one of another kind) reads as 0, black, zero or no texture.
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;  // rounded
    Color GetColor(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    Texture* GetTexture(std::string_view name) const;
    std::span<const MaterialProperty> Properties() const { return _properties; }

    // "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& color) { SetColor("_Color", color); }
    Texture* MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* texture) { SetTexture("_MainTex", texture); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::span<const std::string> Keywords() const { return _keywords; }

    // -1 means the shader's default; reading gives the queue actually used.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue < 0 ? -1 : queue; }

    void SetOverrideTag(std::string_view tag, std::string_view value);
    std::string GetTag(std::string_view tag, std::string_view fallback = {}) const;

private:
    Material(ShaderKind shader, std::string name, const Material& propertiesOf);
    MaterialProperty* Find(std::string_view name);
    const MaterialProperty* Find(std::string_view name) const;
    void Set(std::string_view name, decltype(MaterialProperty::value) value);

    ShaderKind _shader;
    std::vector<MaterialProperty> _properties;
    std::vector<std::string> _keywords;
    std::vector<std::pair<std::string, std::string>> _tags;
    int _renderQueue = -1;
};

// Unlit, alpha-blended, in the transparent queue: what sprites, lines and particles draw with
// when they name no material.
std::unique_ptr<Material> MakeDefaultTransparentMaterial(std::string name = "Default-Transparent");

}  // namespace engine
