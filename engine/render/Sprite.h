#pragma once
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A region of a texture with a pivot. The rect is in texture pixels (origin bottom left, y up);
// the pivot is normalised within the rect ((0.5, 0.5) is its centre).
class Sprite : public Object {
public:
    // Fails when the rect is empty or leaves the texture, or the pixels-per-unit is not positive.
    static Result<std::unique_ptr<Sprite>> Create(Texture& texture, const Rect& pixelRect,
                                                  const Vec2& pivot = {0.5f, 0.5f},
                                                  float pixelsPerUnit = 100, std::string name = {});
    // The region given in 0..1 of the texture's size.
    static Result<std::unique_ptr<Sprite>> CreateNormalized(Texture& texture, const Rect& uvRect,
                                                            const Vec2& pivot = {0.5f, 0.5f},
                                                            float pixelsPerUnit = 100,
                                                            std::string name = {});
    // The whole texture, pivot at the centre.
    static std::unique_ptr<Sprite> WholeTexture(Texture& texture, float pixelsPerUnit = 100);
    // The whole of a texture that the sprite owns (a sprite loaded from its own image file).
    static std::unique_ptr<Sprite> OwningTexture(std::unique_ptr<Texture> texture,
                                                 float pixelsPerUnit = 100);

    Texture* GetTexture() const { return _texture.Get(); }
    const Rect& PixelRect() const { return _rect; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 PivotPixels() const { return _pivot * _rect.Size(); }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    // Size in world units: the rect's pixels over pixels-per-unit.
    Vec2 WorldSize() const { return _rect.Size() / _pixelsPerUnit; }
    // The region in 0..1 texture coordinates (0 when the texture is gone).
    Rect UvRect() const;

private:
    Sprite(Texture& texture, const Rect& rect, const Vec2& pivot, float pixelsPerUnit,
           std::string name);

    Ref<Texture> _texture;
    std::unique_ptr<Texture> _ownedTexture;
    Rect _rect;
    Vec2 _pivot;
    float _pixelsPerUnit;
};

}  // namespace engine
