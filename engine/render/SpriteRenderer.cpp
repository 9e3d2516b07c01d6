/*
 * Hands a sprite to the draw list as a SpriteItem carrying its world matrix, tint, flips, material
 * and layer. No vertices are made here; TransientGeometry::AddSprite can later turn such an item
 * into a quad.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/DrawList.h"

namespace engine {

void SpriteRenderer::Reflect(FieldVisitor& v) {
    RenderComponent::Reflect(v);
    Field(v, "sprite", _sprite);
    Field(v, "color", _color);
    Field(v, "flipX", _flipX);
    Field(v, "flipY", _flipY);
}

void SpriteRenderer::CopyDataFrom(const SpriteRenderer& from, const ObjectRemap& remap) {
    RenderComponent::CopyDataFrom(from, remap);
    CopyRef(from._sprite, _sprite, remap);
    _color = from._color;
    _flipX = from._flipX;
    _flipY = from._flipY;
}

void SpriteRenderer::Gather(DrawList& list) {
    // AddSprite dereferences the item's sprite without a test, so an item without one must not
    // reach the list.
    if (!_sprite) return;
    SpriteItem item;
    item.sprite = _sprite.Get();
    item.world = GetTransform().LocalToWorldMatrix();
    item.color = _color;
    item.flipX = _flipX;
    item.flipY = _flipY;
    item.material = SharedMaterial();
    item.layer = static_cast<uint32_t>(Owner().Layer());
    list.sprites.push_back(item);
}

}  // namespace engine
