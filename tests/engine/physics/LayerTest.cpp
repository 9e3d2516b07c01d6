/*
 * Checks the table that says which pairs of collision layers may meet, first on its own and then
 * through the bodies of a stepped world. The world tests use a static ground on layer 0 and a box
 * above or on it, and read the box's height: near 0.5 it rests, well below that it fell through.
 */
#include "PhysicsFixture.h"
#include "engine/physics/LayerMatrix.h"

namespace engine::test {
namespace {

TEST(LayerMatrixTest, IsSymmetricAndStartsFull) {
    LayerMatrix m;
    EXPECT_TRUE(m.Collide(3, 31));
    m.Set(3, 31, false);
    EXPECT_FALSE(m.Collide(3, 31));
    EXPECT_FALSE(m.Collide(31, 3));
    EXPECT_EQ(m.Mask(3), ~(1u << 31));
    EXPECT_EQ(m.Mask(31), ~(1u << 3));
    m.Set(31, 3, true);
    EXPECT_EQ(m.Mask(3), 0xffffffffu);
}

using LayerTest = PhysicsFixture;

TEST_F(LayerTest, MatrixDecidesWhetherBodiesMeet) {
    struct Case {
        const char* name;
        int boxLayer;
        bool groundCollides;  // with layer 0, the ground's
        bool lands;
    } cases[] = {
        {"same layer", 0, true, true},
        {"other layer", 31, true, true},
        {"switched off", 31, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own world, so a layer pair switched off in one case cannot leak
        // into the next.
        PhysicsWorld w;
        ASSERT_TRUE(w.CreateBody(BoxBody({0, -0.5f, 0}, {5, 0.5f, 5}, BodyType::Static)).Ok());
        ASSERT_TRUE(w.SetLayerCollision(0, c.boxLayer, c.groundCollides).Ok());
        const BodyHandle box =
            w.CreateBody(BoxBody({0, 1, 0}, Vec3(0.5f), BodyType::Dynamic, c.boxLayer)).Value();
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(w.Step(kDt).Ok());
        EXPECT_EQ(w.Position(box).y > 0.4f, c.lands);
        EXPECT_EQ(w.Contacts().empty(), !c.lands);
    }
}

TEST_F(LayerTest, ChangingTheMatrixOrALayerActsOnExistingBodies) {
    const BodyHandle box = Add(BoxBody({0, 0.5f, 0}, Vec3(0.5f), BodyType::Dynamic, 5));
    Steps(200);  // asleep on the ground by now
    ASSERT_TRUE(world.SetLayerCollision(0, 5, false).Ok());
    EXPECT_FALSE(world.LayersCollide(5, 0));
    Steps(30);
    EXPECT_LT(world.Position(box).y, 0.0f) << "the sleeping box woke and fell through";

    // The box is put back on the surface first. Only the pair 0 and 5 is off, so on layer 6 the
    // ground holds it again.
    ASSERT_TRUE(world.SetPose(box, {0, 0.5f, 0}, kIdentity).Ok());
    ASSERT_TRUE(world.SetLayer(box, 6).Ok());
    Steps(30);
    EXPECT_NEAR(world.Position(box).y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine::test
