/*
 * Stores a material as a list of named properties, along with keywords, tags and a render queue.
 * The property setters all end in Set, which overwrites a value or adds it; the typed getters look
 * it up through Find and give a zero, clear or null value when the name is missing or holds
 * another type. Integers are stored as floats and colours as vectors, so each of those pairs
 * shares one stored type.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The defaults go in as ordinary properties, so HasProperty is true for these names from the
// start, even for the texture, which is present but null.
Material::Material(ShaderKind shader, std::string name) : Object(std::move(name)), _shader(shader) {
    const bool projector = shader == ShaderKind::Projector;
    SetColor("_Color", Color::White());
    SetTexture("_MainTex", nullptr);
    SetVector("_MainTex_ST", {1, 1, 0, 0});
    SetFloat("_Cutoff", 0.5f);
    // A projector lays its mark over what is already drawn; the others start opaque.
    SetInt("_SrcBlend", static_cast<int>(projector ? BlendFactor::SrcAlpha : BlendFactor::One));
    SetInt("_DstBlend",
           static_cast<int>(projector ? BlendFactor::OneMinusSrcAlpha : BlendFactor::Zero));
    SetInt("_ZWrite", projector ? 0 : 1);
    SetInt("_Cull", static_cast<int>(CullMode::Back));
    SetInt("_Mode", 0);
}

// Takes over only the properties; CopyOf adds the remaining state. Textures are copied as
// references, so both materials refer to the same ones.
Material::Material(ShaderKind shader, std::string name, const Material& source)
    : Object(std::move(name)), _shader(shader), _properties(source._properties) {}

// State is copied member by member, so a new member of Material has to be added here or copies
// will lack it.
std::unique_ptr<Material> Material::CopyOf(const Material& source) {
    // Made straight from the source's properties: no defaults set first and then overwritten.
    std::unique_ptr<Material> copy(new Material(source._shader, source.Name(), source));
    copy->_keywords = source._keywords;
    copy->_tags = source._tags;
    copy->_renderQueue = source._renderQueue;
    return copy;
}

// The pointer leads into the vector, so it is good only until a property is added, which may move
// the elements.
MaterialProperty* Material::Find(std::string_view name) {
    for (MaterialProperty& p : _properties)
        if (p.name == name) return &p;
    return nullptr;
}

const MaterialProperty* Material::Find(std::string_view name) const {
    return const_cast<Material*>(this)->Find(name);
}

// Replaces the type along with the value: after SetFloat on a name that held a texture, GetTexture
// returns null for it. Names stay unique because a property is appended only when the search finds
// none.
void Material::Set(std::string_view name, decltype(MaterialProperty::value) value) {
    if (MaterialProperty* p = Find(name))
        p->value = std::move(value);
    else
        _properties.push_back({std::string(name), std::move(value)});
}

bool Material::HasProperty(std::string_view name) const {
    return Find(name) != nullptr;
}
void Material::SetFloat(std::string_view name, float value) {
    Set(name, value);
}
void Material::SetInt(std::string_view name, int value) {
    // A float holds whole numbers exactly up to 16777216; larger ones may come back changed from
    // GetInt.
    Set(name, static_cast<float>(value));
}
void Material::SetColor(std::string_view name, const Color& value) {
    Set(name, value.ToVec4());
}
void Material::SetVector(std::string_view name, const Vec4& value) {
    Set(name, value);
}
void Material::SetTexture(std::string_view name, Texture* texture) {
    Set(name, Ref<Texture>(texture));
}

// Scale and offset share one vector, scale in x and y, offset in z and w, under the texture's name
// plus "_ST". Only the scale half is replaced here.
void Material::SetTextureScale(std::string_view name, const Vec2& scale) {
    const std::string st = std::string(name) + "_ST";
    const Vec4 old = HasProperty(st) ? GetVector(st) : Vec4(1, 1, 0, 0);
    SetVector(st, {scale.x, scale.y, old.z, old.w});
}

void Material::SetTextureOffset(std::string_view name, const Vec2& offset) {
    const std::string st = std::string(name) + "_ST";
    // The fallback matters for a texture with no such vector yet: GetVector would give zeros, and
    // setting an offset would then leave a scale of 0.
    const Vec4 old = HasProperty(st) ? GetVector(st) : Vec4(1, 1, 0, 0);
    SetVector(st, {old.x, old.y, offset.x, offset.y});
}

float Material::GetFloat(std::string_view name) const {
    const MaterialProperty* p = Find(name);
    const float* f = p ? std::get_if<float>(&p->value) : nullptr;
    return f ? *f : 0.0f;
}

int Material::GetInt(std::string_view name) const {
    // Rounds to the nearest whole number instead of cutting off, so a stored 2.6 reads as 3.
    return static_cast<int>(std::lround(GetFloat(name)));
}

Vec4 Material::GetVector(std::string_view name) const {
    const MaterialProperty* p = Find(name);
    const Vec4* v = p ? std::get_if<Vec4>(&p->value) : nullptr;
    return v ? *v : Vec4(0);
}

Color Material::GetColor(std::string_view name) const {
    const MaterialProperty* p = Find(name);
    const Vec4* v = p ? std::get_if<Vec4>(&p->value) : nullptr;
    return v ? Color(v->x, v->y, v->z, v->w) : Color::Clear();
}

Texture* Material::GetTexture(std::string_view name) const {
    const MaterialProperty* p = Find(name);
    const Ref<Texture>* t = p ? std::get_if<Ref<Texture>>(&p->value) : nullptr;
    return t ? t->Get() : nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Each keyword is held once, so enabling it twice still takes only one disable.
    if (!IsKeywordEnabled(keyword)) _keywords.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(_keywords, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

int Material::RenderQueue() const {
    // A negative queue means none was chosen, and the shader kind decides.
    return _renderQueue < 0 ? DefaultRenderQueue(_shader) : _renderQueue;
}

// Overwrites an existing tag, so a tag appears once and GetTag can stop at its first match.
void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    for (auto& [name, v] : _tags)
        if (name == tag) {
            v = value;
            return;
        }
    _tags.emplace_back(tag, value);
}

std::string Material::GetTag(std::string_view tag, std::string_view fallback) const {
    for (const auto& [name, v] : _tags)
        if (name == tag) return v;
    return std::string(fallback);
}

// Starts from the opaque defaults of the constructor and overrides them. With these factors a
// source alpha of 0.25 gives a quarter of the new colour plus three quarters of what is already
// there.
std::unique_ptr<Material> MakeDefaultTransparentMaterial(std::string name) {
    auto m = std::make_unique<Material>(ShaderKind::Unlit, std::move(name));
    m->SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
    m->SetInt("_DstBlend", static_cast<int>(BlendFactor::OneMinusSrcAlpha));
    m->SetInt("_ZWrite", 0);
    m->EnableKeyword(kKeywordAlphaBlend);
    // The default queue depends on the shader kind alone, not on the blend factors, so the
    // transparent queue has to be set explicitly.
    m->SetRenderQueue(kQueueTransparent);
    return m;
}

}  // namespace engine
