/*
 * Builds an object's slash-separated path by walking up its transform parents, putting each name
 * in front.
 */
#include "engine/ui/UiNames.h"

#include "engine/core/SceneObject.h"

namespace engine {

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        path = t->Owner().Name() + "/" + path;
    }
    return path;
}

}  // namespace engine
