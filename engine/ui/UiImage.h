#pragma once
#include "engine/core/Result.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace engine {

// A coloured rect, or a sprite stretched over it,, whole or filled part way (bars, radial timers).
class UiImage : public Graphic {
    ENGINE_COMPONENT(UiImage)
public:
    void Reflect(FieldVisitor& v) override;
    void CopyDataFrom(const UiImage& from, const ObjectRemap& remap);

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite);
    ImageType GetType() const { return _type; }
    void SetType(ImageType type);
    FillMethod GetFillMethod() const { return _fill.method; }
    // Also puts the origin back to the method's default when it no longer fits.
    void SetFillMethod(FillMethod method);
    FillOrigin GetFillOrigin() const { return _fill.origin; }
    // Fails, changing nothing, for an origin the method has no use for.
    Result<void> SetFillOrigin(FillOrigin origin);
    float FillAmount() const { return _fill.amount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    bool FillClockwise() const { return _fill.clockwise; }
    void SetFillClockwise(bool v);

    void Populate(UiMeshSink& sink, float pixelsPerUnit) override;
    bool DrawsWithinRect() const override { return true; }

private:
    Ref<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    ImageFill _fill;
    bool _reportedOrigin = false;
};

}  // namespace engine
