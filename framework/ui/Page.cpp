/*
 * Visits the base element's fields before the page's own type and order.
 */
#include "framework/ui/Page.h"

namespace dravent {

void Page::Reflect(engine::FieldVisitor& v) {
    UIElement::Reflect(v);
    engine::Field(v, "_page", _page);
    engine::Field(v, "_order", _order);
}

}  // namespace dravent
