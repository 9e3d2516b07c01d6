/*
 * Point and overlap tests made by comparing edges.
 */
#include "engine/math/Rect.h"

namespace engine {

// A zero or negative width or height contains no point.
bool Rect::Contains(const Vec2& p) const {
    return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax();
}

bool Rect::Overlaps(const Rect& o) const {
    return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
}

}  // namespace engine
