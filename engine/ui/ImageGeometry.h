#pragma once
// Triangles for an image in its rect: whole, or filled part way.
#include "engine/ui/ImageFill.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

// The sprite's uvs span uvMin (the rect's bottom-left corner) to uvMax (its top-right one).
void AppendSimpleImage(UiMesh& mesh, const Rect& rect, const Vec2& uvMin, const Vec2& uvMax,
                       const Color& color);
// Only the filled part of the rect, with the uvs that part has in the whole image. The
// origin must fit the method (FillOriginFits).
void AppendFilledImage(UiMesh& mesh, const Rect& rect, const Vec2& uvMin, const Vec2& uvMax,
                       const Color& color, const ImageFill& fill);

}  // namespace engine
