/*
 * Empties the five lists between frames without giving up their capacity.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Clear() {
    items.clear();
    projectors.clear();
    lines.clear();
    particles.clear();
    sprites.clear();
}

}  // namespace engine
