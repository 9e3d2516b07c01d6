/*
 * Enters the pool, the element it adds to its copies and the manager of several pools into one
 * world's component registry.
 */
#include "framework/pooling/PoolingComponents.h"

#include "engine/core/World.h"
#include "framework/pooling/Pool.h"
#include "framework/pooling/PoolableElement.h"
#include "framework/pooling/PoolsManager.h"

namespace dravent {

void RegisterPoolingComponents(engine::World& world) {
    world.Components().Register<Pool>();
    world.Components().Register<PoolableElement>();
    world.Components().Register<PoolsManager>();
}

}  // namespace dravent
