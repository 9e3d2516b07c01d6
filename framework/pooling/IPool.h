#pragma once
#include "engine/core/SceneObject.h"

namespace dravent {

// A store of reusable copies of one template: handed out with Get, given back with Return.
class IPool {
public:
    virtual ~IPool() = default;

    // An active copy; nullptr only when the pool has nothing to copy from.
    virtual engine::SceneObject* Get() = 0;
    // The handed-out copy's component of type T (nullptr when it has none).
    template <class T>
    T* Get() {
        engine::SceneObject* copy = Get();
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    // False, and nothing changes, for an object this pool has not handed out.
    virtual bool Return(engine::SceneObject* sceneObject) = 0;
    virtual void ReturnAll() = 0;
    // Returns the copy if it is out, then destroys it; false for an object the pool never made.
    virtual bool Remove(engine::SceneObject* sceneObject) = 0;
    virtual void RemoveAll() = 0;
};

}  // namespace dravent
