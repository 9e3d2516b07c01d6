/*
 * Keeps a rect's anchored fields and its transform's local position in agreement, in both
 * directions. Setters and SyncLayout push the fields into the local position through SyncSelf,
 * while a move made through the Transform interface comes back in OnTransformChanged, which
 * rewrites the anchored position. _syncedLocal tells the two apart, _needsSync marks fields that
 * were set directly, and _rectValid guards the cached rect. Parents have to be synced before their
 * children, whose anchors measure from the parent's rect.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace engine {

void RectTransform::Reflect(FieldVisitor& v) {
    Transform::Reflect(v);
    Field(v, "anchorMin", _anchorMin);
    Field(v, "anchorMax", _anchorMax);
    Field(v, "pivot", _pivot);
    Field(v, "sizeDelta", _sizeDelta);
    Field(v, "anchoredPosition", _anchoredPosition);
    // The visitor may have written the fields, so both the local position and the cached rect
    // count as out of date.
    _needsSync = true;
    _rectValid = false;
}

void RectTransform::CopyDataFrom(const RectTransform& from, const ObjectRemap& remap) {
    Transform::CopyDataFrom(from, remap);
    _anchorMin = from._anchorMin;
    _anchorMax = from._anchorMax;
    _pivot = from._pivot;
    _sizeDelta = from._sizeDelta;
    _anchoredPosition = from._anchoredPosition;
    // _syncedLocal is not copied. It is not compared while this flag is set, and SyncSelf fills it
    // in as it clears the flag.
    _needsSync = true;
    _rectValid = false;
}

RectTransform* RectTransform::Of(Transform* transform) {
    // By type identity: layout asks this for every node every frame, and a failing
    // dynamic_cast costs string compares.
    if (!transform || &transform->Type() != &ComponentType::Of<RectTransform>()) return nullptr;
    // The test above is for exactly this component type, which is what makes the static_cast
    // valid.
    return static_cast<RectTransform*>(transform);
}

RectTransform* RectTransform::ParentRect() const {
    return Of(Parent());
}

Rect RectTransform::GetRect() const {
    if (!_rectValid) {
        const RectTransform* parent = ParentRect();
        // Asks up the chain of parents, filling their caches on the way. Without a parent rect the
        // anchors span nothing, so the size is sizeDelta alone.
        _rect = LocalRect(Anchors(), parent ? parent->GetRect().Size() : Vec2{0, 0});
        _rectValid = true;
    }
    return _rect;
}

RectAnchors RectTransform::Anchors() const {
    return {_anchorMin, _anchorMax, _pivot, _anchoredPosition, _sizeDelta};
}

Vec2 RectTransform::AnchorOffset() const {
    const RectTransform* parent = ParentRect();
    const Rect parentRect = parent ? parent->GetRect() : Rect{};
    // The parent's rect is relative to its own pivot, so this point is already an offset in the
    // space the local position uses.
    return AnchorReferencePoint(parentRect, Anchors());
}

void RectTransform::SyncSelf() {
    _rectValid = false;
    const Vec2 target = _anchoredPosition + AnchorOffset();
    _needsSync = false;
    // Recorded before SetLocalPosition, so that OnTransformChanged sees this move as the layout's
    // own and leaves the anchored position alone.
    _syncedLocal = target;
    const Vec3 local = LocalPosition();
    // Moves only on a real difference, so a settled layout causes no transform changes. The local
    // z is not the layout's to set and is kept.
    if (local.x != target.x || local.y != target.y) SetLocalPosition({target.x, target.y, local.z});
}

void RectTransform::SyncLayout() {
    SyncSelf();
    for (Transform* child : Children()) {
        // A child without a rect transform is skipped, along with everything below it.
        if (RectTransform* rect = Of(child)) rect->SyncLayout();
    }
}

void RectTransform::OnActiveChanged() {
    MarkCanvasChanged(*this);
}

void RectTransform::OnTransformChanged() {
    // The canvas it is under now lays out and draws again, and the one it left, if it moved
    // to another.
    Canvas* canvas = RootCanvasOf(*this);
    if (Canvas* before = _canvas.Get(); before && before != canvas) before->MarkChanged();
    if (canvas) canvas->MarkChanged();
    _canvas = canvas;
    _rectValid = false;  // a new parent, or a parent resized, changes the rect
    // The fields were set directly and still have to win; following the old local position here
    // would overwrite them.
    if (_needsSync) return;
    const Vec3 local = LocalPosition();
    // Nothing to follow when x and y are where the layout put them, as after a SyncSelf or a
    // change to z alone.
    if (local.x == _syncedLocal.x && local.y == _syncedLocal.y) return;
    // Moved from outside (a tween, a drag, a new parent): the anchored position follows.
    _syncedLocal = {local.x, local.y};
    // If the anchor offset is 50 and x was moved to 80, the anchored x becomes 30.
    _anchoredPosition = _syncedLocal - AnchorOffset();
}

void RectTransform::ApplyShape(const RectAnchors& anchors) {
    _anchorMin = anchors.anchorMin;
    _anchorMax = anchors.anchorMax;
    _pivot = anchors.pivot;
    _sizeDelta = anchors.sizeDelta;
    _anchoredPosition = anchors.anchoredPosition;
    SyncLayout();  // the children's anchors measure from this rect
}

void RectTransform::ApplyField(Vec2 RectAnchors::*field, const Vec2& value) {
    RectAnchors a = Anchors();
    a.*field = value;
    ApplyShape(a);
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    ApplyField(&RectAnchors::anchorMin, v);
}
void RectTransform::SetAnchorMax(const Vec2& v) {
    ApplyField(&RectAnchors::anchorMax, v);
}
void RectTransform::SetPivot(const Vec2& v) {
    ApplyField(&RectAnchors::pivot, v);
}
void RectTransform::SetSizeDelta(const Vec2& v) {
    ApplyField(&RectAnchors::sizeDelta, v);
}
void RectTransform::SetAnchoredPosition(const Vec2& v) {
    _anchoredPosition = v;
    // The rect's size and pivot are unchanged, so the children's offsets still hold and need no
    // sync.
    SyncSelf();
}
void RectTransform::SetAnchors(const RectAnchors& anchors) {
    ApplyShape(anchors);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    RectAnchors a = Anchors();
    const RectTransform* parent = ParentRect();
    // The engine:: is needed because this method's own name hides the free function.
    engine::SetSizeWithCurrentAnchors(a, axis, size,
                                      parent ? parent->GetRect().Size() : Vec2{0, 0});
    ApplyShape(a);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    RectAnchors a = Anchors();
    engine::SetInsetAndSizeFromParentEdge(a, edge, inset, size);
    ApplyShape(a);
}

std::array<Vec3, 4> RectTransform::WorldCorners() {
    // With a sync still due, the local position does not yet match the fields and the corners
    // would be off.
    if (_needsSync) SyncLayout();
    const Rect r = GetRect();
    return {TransformPoint({r.XMin(), r.YMin(), 0}), TransformPoint({r.XMin(), r.YMax(), 0}),
            TransformPoint({r.XMax(), r.YMax(), 0}), TransformPoint({r.XMax(), r.YMin(), 0})};
}

Rect RectTransform::WorldRect() {
    const auto corners = WorldCorners();
    Vec2 lo{corners[0]}, hi{corners[0]};
    for (const Vec3& c : corners) {
        lo = glm::min(lo, Vec2{c});
        hi = glm::max(hi, Vec2{c});
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsWorldPoint(const Vec2& point) {
    if (_needsSync) SyncLayout();
    // Along the world z axis onto the rect's plane (what a screen overlay canvas sees).
    const Vec3 origin = InverseTransformPoint({point.x, point.y, 0});
    const Vec3 along = InverseTransformVector(vec3::Forward);
    Vec3 local = origin;
    // Slides the point along the world z axis until its local z is 0: origin.z = 4 and along.z = 2
    // mean going back two steps. When the rect is seen edge-on, along.z is near zero and the
    // division is skipped.
    if (std::abs(along.z) > 1e-6f) local = origin - along * (origin.z / along.z);
    const Rect r = GetRect();
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

}  // namespace engine
