/*
 * Turns the sizes of an object's active children into positions. Apply gathers the children, has
 * LayoutLinear compute their rects and writes those back as anchors; the other methods store
 * settings or mark the canvas changed.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEnumNames.h"

namespace engine {

void LayoutGroup::Reflect(FieldVisitor& v) {
    Field(v, "paddingLeft", _settings.padding.left);
    Field(v, "paddingRight", _settings.padding.right);
    Field(v, "paddingTop", _settings.padding.top);
    Field(v, "paddingBottom", _settings.padding.bottom);
    Field(v, "spacing", _settings.spacing);
    Field(v, "childAlignment", _settings.childAlignment);
    Field(v, "childForceExpandWidth", _settings.forceExpandWidth);
    Field(v, "childForceExpandHeight", _settings.forceExpandHeight);
    Field(v, "childControlWidth", _settings.controlChildWidth);
    Field(v, "childControlHeight", _settings.controlChildHeight);
}

void LayoutGroup::SetSettings(const LinearLayoutSettings& settings) {
    // The incoming axis is discarded, so settings copied from a column cannot turn a row into one.
    const RectAxis axis = _settings.axis;
    _settings = settings;
    _settings.axis = axis;
    MarkCanvasChanged(*this);
}

void LayoutGroup::OnEnable() {
    MarkCanvasChanged(*this);
}

// Children keep the anchors Apply last gave them.
void LayoutGroup::OnDisable() {
    MarkCanvasChanged(*this);
}

void LayoutGroup::Apply() {
    auto* self = RectTransform::Of(&GetTransform());
    if (!self) return;
    const Rect container = self->GetRect();
    // The lists are members so their storage is reused between calls. Entry i of children, sizes
    // and rects must mean the same child, so skipped children enter none of them.
    _children.clear();
    _sizes.clear();
    for (Transform* child : self->Children()) {
        auto* rect = RectTransform::Of(child);
        if (!rect || !rect->Owner().ActiveSelf()) continue;
        _children.push_back(rect);
        _sizes.push_back(rect->GetRect().Size());
    }
    LayoutLinear(container, _sizes, _settings, _rects);
    for (size_t i = 0; i < _children.size(); ++i) {
        RectTransform& child = *_children[i];
        const Rect& r = _rects[i];
        // Anchored to the container's top-left corner, sized by its size delta alone.
        RectAnchors a = child.Anchors();
        a.anchorMin = a.anchorMax = {0, 1};
        a.sizeDelta = r.Size();
        // The pivot's point less the anchors' reference point: a 40 x 20 rect at (10, 60) with a
        // centred pivot has its pivot at (30, 70).
        a.anchoredPosition =
            Vec2{r.x, r.y} + r.Size() * a.pivot - AnchorReferencePoint(container, a);
        // A child already in place is not written again.
        if (child.Anchors() != a) child.SetAnchors(a);
    }
}

}  // namespace engine
