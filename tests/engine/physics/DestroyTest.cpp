#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// A fast swept body leaves predicted contacts with what lies in its path until the next step;
// destroying that body and then the swept one must not read the first one again.
TEST_F(PhysicsFixture, DestroyingBodiesInAPredictedContactReadsNoDestroyedBody) {
    for (int round = 0; round < 20; ++round) {
        BodyHandle target = Add(BoxBody({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, BodyType::Dynamic));
        BodyDesc fast = BoxBody({0, 3.0f + 0.1f * round, 0}, {0.2f, 0.2f, 0.2f}, BodyType::Dynamic);
        fast.continuous = true;
        BodyHandle bullet = Add(fast);
        ASSERT_TRUE(world.SetLinearVelocity(bullet, {0, -120, 0}));
        Steps(1);
        world.DestroyBody(target);
        world.DestroyBody(bullet);
        Steps(1);
    }
}

}  // namespace
}  // namespace engine::test
