#pragma once
#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectAnchors.h"

namespace engine {

// A transform that also has a rect, placed in its parent's rect by anchors, a pivot, an
// anchored position and a size delta. Its local x and y follow from those fields and the
// parent's rect; moving it through the Transform interface updates the anchored position to
// match. Loads and copies set the fields directly, so the anchored position is what a file
// says, and the local position follows at the next SyncLayout (the UI runs one every frame,
// and the getters here run it first).
class Canvas;

class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform)
public:
    void Reflect(FieldVisitor& v) override;
    // As Transform's: the fields as a copy through Reflect leaves them, without invalidating.
    void CopyDataFrom(const RectTransform& from, const ObjectRemap& remap);

    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vec2& v);
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vec2& v);
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(const Vec2& v);
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vec2& v);
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const Vec2& v);
    RectAnchors Anchors() const;
    void SetAnchors(const RectAnchors& anchors);

    // The rect in its own space, relative to the pivot.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners();
    // The world corners' bounds in x and y (screen pixels under an overlay canvas).
    Rect WorldRect();
    // Whether a world (screen) point, dropped onto the rect's plane, lies inside the rect.
    bool ContainsWorldPoint(const Vec2& point);

    // Brings the local position in line with the anchored position; this one and below.
    void SyncLayout();

    // The transform as a rect transform, or nullptr (cheaper than a dynamic_cast).
    static RectTransform* Of(Transform* transform);

protected:
    void OnTransformChanged() override;
    // Shown or hidden, it changes its canvas's layout even without a graphic of its own.
    void OnActiveChanged() override;

private:
    RectTransform* ParentRect() const;
    Vec2 AnchorOffset() const;  // from the parent's pivot to this rect's anchor reference
    void SyncSelf();
    void ApplyShape(const RectAnchors& anchors);
    void ApplyField(Vec2 RectAnchors::*field, const Vec2& value);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _syncedLocal{0, 0};  // the local x, y that the anchored position last produced
    bool _needsSync = true;   // the fields were set directly; the local position must follow
    mutable Rect _rect;
    mutable bool _rectValid = false;
    Ref<Canvas> _canvas;  // the root canvas it was last under
};

}  // namespace engine
