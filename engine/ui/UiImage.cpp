/*
 * Keeps a sprite, an image type and fill settings, and turns them into triangles when the graphic
 * is populated. The setters store a value and call SetDirty, some of them only if it differs from
 * the one held. Reflect and CopyDataFrom reach the fields without the setters' checks, so Populate
 * tests the pairing of fill method and origin again before it draws.
 */
#include "engine/ui/UiImage.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/ImageGeometry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEnumNames.h"
#include "engine/ui/UiNames.h"

namespace engine {

void UiImage::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    Field(v, "sprite", _sprite);
    Field(v, "imageType", _type);
    Field(v, "fillMethod", _fill.method);
    Field(v, "fillOrigin", _fill.origin);
    Field(v, "fillAmount", _fill.amount);
    Field(v, "fillClockwise", _fill.clockwise);
}

// A level start copies an image for every progress cell and queued block.
void UiImage::CopyDataFrom(const UiImage& from, const ObjectRemap& remap) {
    // Fields are copied one by one, so a new one must be added here as well as in Reflect.
    // _reportedOrigin is left out, so a copy reports a bad origin for itself.
    Graphic::CopyDataFrom(from, remap);
    CopyRef(from._sprite, _sprite, remap);
    _type = from._type;
    _fill.method = from._fill.method;
    _fill.origin = from._fill.origin;
    _fill.amount = from._fill.amount;
    _fill.clockwise = from._fill.clockwise;
}

void UiImage::SetSprite(Sprite* sprite) {
    if (sprite == _sprite.Get()) return;
    _sprite = sprite;
    SetDirty();
}

void UiImage::SetType(ImageType type) {
    if (type == _type) return;
    _type = type;
    SetDirty();
}

void UiImage::SetFillClockwise(bool v) {
    if (v == _fill.clockwise) return;
    _fill.clockwise = v;
    SetDirty();
}

void UiImage::SetFillMethod(FillMethod method) {
    _fill.method = method;
    if (!FillOriginFits(method, _fill.origin)) _fill.origin = DefaultFillOrigin(method);
    SetDirty();
}

Result<void> UiImage::SetFillOrigin(FillOrigin origin) {
    // The test uses the method held now, so a caller changing both sets the method first.
    if (!FillOriginFits(_fill.method, origin)) {
        return Result<void>::Fail(std::string("UI: image fill origin ") +
                                  std::string(EnumToString(origin)) + " does not fit a " +
                                  std::string(EnumToString(_fill.method)) + " fill");
    }
    _fill.origin = origin;
    SetDirty();
    return {};
}

void UiImage::SetFillAmount(float amount) {
    // NaN becomes 0; stored as it is, it would never equal itself and the check below could not
    // stop a repeat. With 1 held, setting 1.7 clamps to 1 and marks nothing dirty.
    const float clamped = std::isnan(amount) ? 0.0f : Clamp01(amount);
    if (clamped == _fill.amount) return;
    _fill.amount = clamped;
    SetDirty();
}

void UiImage::Populate(UiMeshSink& sink, float) {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return;
    UiMesh& mesh = sink.Scratch();
    const Color color = Color::White();  // the canvas applies the graphic's colour
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    UiTextureKey texture;
    // Without a sprite or its texture the key stays empty and the rect is drawn plain white, ready
    // for tinting.
    if (const Sprite* sprite = _sprite.Get(); sprite && sprite->GetTexture()) {
        const Rect uv = sprite->UvRect();
        uvMin = {uv.XMin(), uv.YMin()};
        uvMax = {uv.XMax(), uv.YMax()};
        texture.texture = sprite->GetTexture();
    }
    if (_type == ImageType::Simple) {
        AppendSimpleImage(mesh, rect->GetRect(), uvMin, uvMax, color);
    } else {
        // The origin is corrected in a copy, so the stored one stays as loaded and GetFillOrigin
        // still returns it.
        ImageFill fill = _fill;
        if (!FillOriginFits(fill.method, fill.origin)) {
            // A file can pair them freely; say so once and draw from the method's default.
            if (!_reportedOrigin) {
                _reportedOrigin = true;
                GetWorld().Log().Error("UI: image '" + ObjectPath(Owner()) + "': fill origin " +
                                       std::string(EnumToString(fill.origin)) + " does not fit a " +
                                       std::string(EnumToString(fill.method)) +
                                       " fill; drawing from " +
                                       std::string(EnumToString(DefaultFillOrigin(fill.method))));
            }
            fill.origin = DefaultFillOrigin(fill.method);
        }
        AppendFilledImage(mesh, rect->GetRect(), uvMin, uvMax, color, fill);
    }
    sink.Add(mesh, texture);
}

}  // namespace engine
