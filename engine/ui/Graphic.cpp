#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(FieldVisitor& v) {
    Field(v, "color", _color);
    Field(v, "raycastTarget", _raycastTarget);
}

RectTransform* Graphic::GetRectTransform() const {
    return RectTransform::Of(&GetTransform());
}

}  // namespace engine
