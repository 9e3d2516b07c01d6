#pragma once
// What a rect mask does to the geometry under it: keeps only what lies inside the mask's rect,
// with uvs and colours cut to match, so nothing is drawn outside and nothing is stretched.
#include "engine/ui/UiGeometry.h"

namespace engine {

// Cuts the quad to the clip rect; false (quad untouched) when nothing of it is inside.
bool ClipQuad(UiQuad& quad, const Rect& clip);
// Appends to `out` the parts of `in`'s triangles that lie inside the clip rect.
void ClipMesh(const UiMesh& in, const Rect& clip, UiMesh& out);

}  // namespace engine
