// Bodies and colliders copy their own data in a tree copy: every reflected field must arrive as
// a copy through Reflect leaves it.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/OwnCopyCheck.h"

namespace engine {
namespace {

TEST(OwnCopy, BodiesAndCollidersArriveAsACopyThroughReflectLeavesThem) {
    World world;
    world.Log().SetStderrLevel(LogType::Error);
    Scene storage("Templates");
    enginetest::ExpectOwnCopyAsReflected<Rigidbody>(world, storage, {});
    enginetest::ExpectOwnCopyAsReflected<BoxCollider>(world, storage, {});
    enginetest::ExpectOwnCopyAsReflected<MeshCollider>(world, storage, {});
}

}  // namespace
}  // namespace engine
