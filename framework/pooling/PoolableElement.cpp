/*
 * Lets a copy give itself back or have itself destroyed through its pool; once the pool is gone
 * both calls return false.
 */
#include "framework/pooling/PoolableElement.h"

#include <cassert>

#include "engine/core/SceneObject.h"

namespace dravent {

IPool* PoolableElement::Pool() const {
    return dynamic_cast<IPool*>(_pool.Get());
}

void PoolableElement::SetPool(IPool* pool) {
    // IPool is no engine type, so a cross cast finds the object side; with asserts off, a failed
    // cast stores null.
    auto* object = dynamic_cast<engine::Object*>(pool);
    assert((!pool || object) && "a pool must be an engine object");
    _pool = object;
}

bool PoolableElement::Return() {
    IPool* pool = Pool();
    return pool && pool->Return(&Owner());
}

bool PoolableElement::Remove() {
    IPool* pool = Pool();
    return pool && pool->Remove(&Owner());
}

}  // namespace dravent
