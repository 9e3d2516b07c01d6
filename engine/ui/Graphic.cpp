/*
 * Holds the colour, tint and raycast flag common to graphics, and tells the canvas when a colour
 * or tint really changes; setting an equal value returns early and causes no rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(FieldVisitor& v) {
    Field(v, "color", _color);
    Field(v, "raycastTarget", _raycastTarget);
}

// The tint is left out, as in Reflect: it is a control's passing state.
void Graphic::CopyDataFrom(const Graphic& from, const ObjectRemap&) {
    _color = from._color;
    _raycastTarget = from._raycastTarget;
}

void Graphic::SetColor(const Color& color) {
    if (color == _color) return;
    _color = color;
    SetDirty();
}

void Graphic::SetTint(const Color& tint) {
    if (tint == _tint) return;
    _tint = tint;
    SetDirty();
}

void Graphic::SetDirty() const {
    MarkCanvasChanged(*this);
}

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(&GetTransform());
}

}  // namespace engine
