#pragma once
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace dravent {

// Scene-tree queries.
class TransformExtensions {
public:
    // The topmost ancestor; the transform itself when it has no parent.
    static engine::Transform& GetBaseParent(engine::Transform& transform);
    // The direct children, in child order.
    static std::vector<engine::Transform*> ChildrenToArray(const engine::Transform& transform);

    // Below the transform (not the transform itself), depth first with every descendant's T
    // before its ancestor's: for each child, its subtree first, then the child's own T. Inactive
    // objects count too.
    template <class T>
    static void GetComponentsInChildrenRecursively(const engine::Transform& transform,
                                                   std::vector<T*>& list) {
        for (engine::Transform* child : transform.Children()) {
            T* own = child->Owner().template GetComponent<T>();
            GetComponentsInChildrenRecursively(*child, list);
            if (own) list.push_back(own);
        }
    }
    // The object's own T first when includingParent is set, then the walk above.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenRecursively(const engine::SceneObject& object,
                                                              bool includingParent) {
        std::vector<T*> list;
        if (includingParent)
            if (T* own = object.GetComponent<T>()) list.push_back(own);
        GetComponentsInChildrenRecursively(object.GetTransform(), list);
        return list;
    }
};

}  // namespace dravent
