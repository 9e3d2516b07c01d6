/*
 * Builds sprites, which pair a texture with a pixel rect, and converts that rect to texture
 * coordinates. Create checks its input and reports failures as a Result, and CreateNormalized
 * scales its region to pixels and goes through the same checks. WholeTexture and OwningTexture
 * skip them, since their rect is taken from the texture's own size.
 */
#include "engine/render/Sprite.h"

#include <fmt/format.h>

namespace engine {

Sprite::Sprite(Texture& texture, const Rect& rect, const Vec2& pivot, float pixelsPerUnit,
               std::string name)
    : Object(std::move(name)),
      _texture(&texture),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit) {}

Result<std::unique_ptr<Sprite>> Sprite::Create(Texture& texture, const Rect& r, const Vec2& pivot,
                                               float pixelsPerUnit, std::string name) {
    using R = Result<std::unique_ptr<Sprite>>;
    // Used in messages alone: a sprite created without a name keeps its empty name.
    const std::string label = name.empty() ? texture.Name() : name;
    // Written as a negated comparison so that NaN fails too.
    if (!(pixelsPerUnit > 0))
        return R::Fail(fmt::format("sprite '{}': pixels per unit must be positive, got {}", label,
                                   pixelsPerUnit));
    // Touching the far edge is allowed: in a texture 128 wide, x = 96 with width 32 ends at 128
    // and passes.
    if (!(r.width > 0 && r.height > 0) || r.x < 0 || r.y < 0 ||
        r.XMax() > static_cast<float>(texture.Width()) ||
        r.YMax() > static_cast<float>(texture.Height()))
        return R::Fail(fmt::format(
            "sprite '{}': rect ({}, {}, {}x{}) is empty or leaves its {}x{} texture '{}'", label,
            r.x, r.y, r.width, r.height, texture.Width(), texture.Height(), texture.Name()));
    return std::unique_ptr<Sprite>(new Sprite(texture, r, pivot, pixelsPerUnit, std::move(name)));
}

Result<std::unique_ptr<Sprite>> Sprite::CreateNormalized(Texture& texture, const Rect& uv,
                                                         const Vec2& pivot, float pixelsPerUnit,
                                                         std::string name) {
    const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
    return Create(texture, Rect(uv.x * w, uv.y * h, uv.width * w, uv.height * h), pivot,
                  pixelsPerUnit, std::move(name));
}

std::unique_ptr<Sprite> Sprite::WholeTexture(Texture& texture, float pixelsPerUnit) {
    // A scale of zero, below zero or NaN falls back to 100, because this method has no way to
    // report failure and WorldSize divides by the scale.
    return std::unique_ptr<Sprite>(new Sprite(
        texture,
        Rect(0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())),
        {0.5f, 0.5f}, pixelsPerUnit > 0 ? pixelsPerUnit : 100, texture.Name()));
}

Rect Sprite::UvRect() const {
    const Texture* t = _texture.Get();
    if (!t) return {};
    // Worked out from the texture's present size at each call: x = 32 and width 64 in a texture
    // 128 wide give 0.25 and 0.5.
    const float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
    return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

}  // namespace engine

namespace engine {

std::unique_ptr<Sprite> Sprite::OwningTexture(std::unique_ptr<Texture> texture,
                                              float pixelsPerUnit) {
    // The sprite must be built before the move, which empties `texture`. Moving the pointer leaves
    // the Texture object at its address, so the sprite's reference to it still holds.
    std::unique_ptr<Sprite> sprite = WholeTexture(*texture, pixelsPerUnit);
    sprite->_ownedTexture = std::move(texture);
    return sprite;
}

}  // namespace engine
