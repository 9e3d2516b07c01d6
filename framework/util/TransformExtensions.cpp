/*
 * Answers scene-tree questions by forwarding to the transform's own root and child list, with no
 * state kept.
 */
#include "framework/util/TransformExtensions.h"

namespace dravent {

engine::Transform& TransformExtensions::GetBaseParent(engine::Transform& transform) {
    return transform.Root();
}

std::vector<engine::Transform*> TransformExtensions::ChildrenToArray(
    const engine::Transform& transform) {
    return transform.Children();
}

}  // namespace dravent
