#pragma once
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite on a quad in its object's x-y plane (facing -z), tinted by its colour and drawn with
// its material (the default transparent one when it names none).
class SpriteRenderer final : public RenderComponent {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    void Reflect(FieldVisitor& v) override;
    void CopyDataFrom(const SpriteRenderer& from, const ObjectRemap& remap);

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool flip) { _flipY = flip; }

    void Gather(DrawList& list) override;

protected:
    bool UsesDefaultMaterial() const override { return true; }

private:
    Ref<Sprite> _sprite;
    Color _color = Color::White();
    bool _flipX = false;
    bool _flipY = false;
};

}  // namespace engine
