/*
 * Drives bodies through changes of state (motion type, axis constraints, shape, collision, sleep,
 * destruction) and checks what the simulation then does with them. The usual course is to add a
 * body, change a setting on the world, run some steps and compare pose and velocity; reads made
 * right after a setter, with no step between, pin what must change at once. The fixture's world
 * holds a ground whose top is at y = 0, so a box of half height 0.5 rests at y = 0.5. Tests that
 * simulate a table of cases build a new world for each case, so nothing carries over. A step is
 * 0.02 s: 150 units a second covers 3 units.
 */
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using BodyStateTest = PhysicsFixture;

// Positions are compared exactly while the body is kinematic, since nothing may move it, and with
// bounds while it falls. The 20 dynamic steps last 0.4 s, which under a gravity of 9.81 is a drop
// of roughly 0.8, well past the 0.5 asked for.
TEST_F(BodyStateTest, KinematicToDynamicFallsAndBackHoldsWhereItIs) {
    const BodyHandle box = Add(BoxBody({0, 5, 0}, Vec3(0.5f), BodyType::Kinematic));
    Steps(10);
    EXPECT_EQ(world.Position(box), Vec3(0, 5, 0)) << "kinematic bodies ignore gravity";

    world.SetKinematic(box, false);
    EXPECT_FALSE(world.IsKinematic(box));
    EXPECT_EQ(world.Position(box), Vec3(0, 5, 0)) << "switching keeps the pose";
    Steps(20);
    const Vec3 falling = world.Position(box);
    EXPECT_LT(falling.y, 4.5f);
    EXPECT_LT(world.LinearVelocity(box).y, -2.0f);

    world.SetKinematic(box, true);
    EXPECT_EQ(world.Position(box), falling);
    EXPECT_EQ(world.LinearVelocity(box), Vec3(0)) << "velocities are zeroed on a switch";
    Steps(20);
    EXPECT_EQ(world.Position(box), falling);
    EXPECT_EQ(world.Contacts().size(), 0u);

    // The box was falling before it was held, so a velocity kept aside and restored by the switch
    // would show here.
    world.SetKinematic(box, false);
    EXPECT_EQ(world.LinearVelocity(box), Vec3(0)) << "a body made dynamic starts from rest";
}

TEST_F(BodyStateTest, FrozenRotationAxisDoesNotTurnUnderAnOffCentreHit) {
    struct Case {
        const char* name;
        uint32_t constraints;
        bool turnsAboutX;
    } cases[] = {{"free", kConstraintNone, true}, {"frozen x", kFreezeRotationX, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w(ZeroGravity());
        BodyDesc plank = BoxBody({0, 0, 0}, {0.25f, 0.25f, 2}, BodyType::Dynamic);
        plank.constraints = c.constraints;
        const BodyHandle target = w.CreateBody(plank).Value();
        // A ball hits the plank's far end from above, which turns it about x.
        BodyDesc ball;
        // The ball's lowest point starts at y = 0.8 and the plank's top is at 0.25. At 0.2 units a
        // step the gap of 0.55 closes in about three steps, which leaves the rest of the 30 for
        // the plank to turn.
        ball.colliders = {SphereCollider(0.2f)};
        ball.position = {0, 1, 1.8f};
        const BodyHandle projectile = w.CreateBody(ball).Value();
        ASSERT_TRUE(w.SetLinearVelocity(projectile, {0, -10, 0}).Ok());
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(w.Step(kDt).Ok());

        // The y part of the turned forward axis is the sine of the pitch: 5 degrees gives about
        // 0.087. The clamp matters because rounding can push y just past 1, where asin returns NaN
        // and both comparisons below would fail. The sign is dropped, as only the amount of turn
        // counts.
        const Vec3 local = w.Rotation(target) * vec3::Forward;
        const float pitch = std::abs(std::asin(glm::clamp(local.y, -1.0f, 1.0f))) * kRad2Deg;
        if (c.turnsAboutX) {
            EXPECT_GT(pitch, 5.0f);
        } else {
            EXPECT_LT(pitch, 0.01f);
            EXPECT_NEAR(w.AngularVelocity(target).x, 0.0f, 1e-4f);
        }
    }
}

TEST_F(BodyStateTest, FrozenRotationAxisStaysStillWhileTheBodyTumbles) {
    // A spin about two axes of an uneven body feeds the third through the gyroscopic term.
    PhysicsWorld w(ZeroGravity());
    // Half extents of 0.2, 0.5 and 1.5 give moments of inertia about x, y and z in the ratio 2.50
    // : 2.29 : 0.29. If those about y and z were equal, this spin would put no torque on x and the
    // test would pass even without the constraint.
    BodyDesc slab = BoxBody(Vec3(0), {0.2f, 0.5f, 1.5f}, BodyType::Dynamic);
    // Drag would slow the spin and spoil the comparison with the starting 300 about y.
    slab.angularDrag = 0;
    const BodyHandle body = w.CreateBody(slab).Value();
    w.SetConstraints(body, kFreezeRotationX);
    ASSERT_TRUE(w.SetAngularVelocity(body, {0, 300, 200}).Ok());
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(w.Step(kDt).Ok());
    EXPECT_NEAR(w.AngularVelocity(body).x, 0.0f, 1e-3f);
    EXPECT_NEAR(w.AngularVelocity(body).y, 300.0f, 0.5f);
}

TEST_F(BodyStateTest, ClearingConstraintsFreesTheAxesAgain) {
    const BodyHandle box = Add(BoxBody({0, 3, 0}, Vec3(0.5f), BodyType::Dynamic));
    // Gravity still applies to the box, so holding y = 3 for ten steps shows the constraint at
    // work. The same number of steps after clearing it must then bring a visible fall.
    world.SetConstraints(box, kFreezePositionY);
    Steps(10);
    EXPECT_NEAR(world.Position(box).y, 3.0f, 1e-5f);
    world.SetConstraints(box, kConstraintNone);
    EXPECT_EQ(world.Constraints(box), 0u);
    Steps(10);
    EXPECT_LT(world.Position(box).y, 2.9f);
}

TEST_F(BodyStateTest, PoseIsTheObjectsNotTheCentreOfMass) {
    BodyDesc d = BoxBody({1, 2, 3}, Vec3(0.5f), BodyType::Kinematic);
    d.colliders[0].center = {0, 1, 0};
    d.rotation = AngleAxis(90, vec3::Forward);
    const BodyHandle body = Add(d);
    EXPECT_NEAR(Distance(world.Position(body), {1, 2, 3}), 0, 1e-5f);
    EXPECT_LT(Angle(world.Rotation(body), d.rotation), 0.01f);
    // The centre sits one unit up the object's own y, which the rotation turned onto -x.
    EXPECT_NEAR(Distance(world.WorldCenterOfMass(body), {0, 2, 3}), 0, 1e-5f);
    // No step runs before the next read, so the centre of mass has to follow the new pose at once:
    // with no rotation the offset points up again, and (5, 0, 0) + (0, 1, 0) = (5, 1, 0).
    ASSERT_TRUE(world.SetPose(body, {5, 0, 0}, kIdentity).Ok());
    EXPECT_NEAR(Distance(world.WorldCenterOfMass(body), {5, 1, 0}), 0, 1e-5f);
}

TEST_F(BodyStateTest, CompoundCentreOfMassFollowsVolume) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    // Three equal boxes weigh the same, so the centre is the mean of their centres: x = (-1 + 1 +
    // 1) / 3 and y = (0 + 0 + 1) / 3. The pose must stay at the origin all the same.
    d.colliders = {BoxCollider(Vec3(0.5f), {-1, 0, 0}), BoxCollider(Vec3(0.5f), {1, 0, 0}),
                   BoxCollider(Vec3(0.5f), {1, 1, 0})};
    const BodyHandle body = Add(d);
    EXPECT_NEAR(Distance(world.WorldCenterOfMass(body), {1.0f / 3, 1.0f / 3, 0}), 0, 1e-4f);
    EXPECT_NEAR(Distance(world.Position(body), Vec3(0)), 0, 1e-5f);
}

TEST_F(BodyStateTest, ScaleAppliesToShapes) {
    BodyDesc d = BoxBody({0, 3, 0}, Vec3(0.5f), BodyType::Dynamic);
    // The half height becomes 0.5 * 2 = 1, so the box comes to rest with its centre at y = 1.
    d.scale = {1, 2, 1};
    const BodyHandle tall = Add(d);
    Steps(100);
    EXPECT_NEAR(world.Position(tall).y, 1.0f, 0.02f);
    // A rebuilt shape keeps the pose and takes the new size.
    std::vector<ColliderDesc> sphere{SphereCollider(0.5f)};
    // The radius becomes 0.5 * 3 = 1.5 while the centre is still near y = 1, so the sphere starts
    // about 0.5 deep in the ground. The steps that follow give the solver time to push it out to y
    // = 1.5.
    ASSERT_TRUE(world.SetShape(tall, sphere, Vec3(3)).Ok());
    Steps(100);
    EXPECT_NEAR(world.Position(tall).y, 1.5f, 0.02f);
}

TEST_F(BodyStateTest, CollisionOffFallsThroughAndBackOnStops) {
    const BodyHandle box = Add(BoxBody({0, 1, 0}, Vec3(0.5f), BodyType::Dynamic));
    world.SetCollisionEnabled(box, false);
    Steps(40);
    EXPECT_LT(world.Position(box).y, -0.5f);
    EXPECT_TRUE(world.Contacts().empty());
    // The box is below the ground's top by now. It has to be lifted clear before collision comes
    // back, or the test would measure how an overlap is resolved instead of a landing.
    ASSERT_TRUE(world.SetPose(box, {0, 1, 0}, kIdentity).Ok());
    world.SetCollisionEnabled(box, true);
    Steps(60);
    EXPECT_NEAR(world.Position(box).y, 0.5f, 0.02f);
}

TEST_F(BodyStateTest, ContinuousBodyDoesNotTunnelThroughAThinWall) {
    struct Case {
        const char* name;
        bool continuous;
        bool passes;
    } cases[] = {{"discrete", false, true}, {"continuous", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w(ZeroGravity());
        ASSERT_TRUE(w.CreateBody(BoxBody({0, 0, 0}, {2, 2, 0.05f}, BodyType::Static)).Ok());
        // At 3 units a step the discrete box is at z = 0.5, 3.5, ...: it jumps the wall without
        // ever touching it, so only the sweep can stop it (a step ending inside the wall would
        // test which way penetration is resolved instead).
        BodyDesc bullet = BoxBody({0, 0, -2.5f}, Vec3(0.1f), BodyType::Dynamic);
        bullet.continuous = c.continuous;
        const BodyHandle b = w.CreateBody(bullet).Value();
        ASSERT_TRUE(w.SetLinearVelocity(b, {0, 0, 150}).Ok());
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.Step(kDt).Ok());
        // Five free steps end at z = -2.5 + 15 = 12.5, while a box stopped by the wall stays near
        // z = -0.15, so 0.5 tells the two apart. One comparison serves both cases.
        EXPECT_EQ(w.Position(b).z > 0.5f, c.passes) << "z = " << w.Position(b).z;
    }
}

TEST_F(BodyStateTest, RestingBodyFallsAsleepAndWakes) {
    const BodyHandle box = Add(BoxBody({0, 0.5f, 0}, Vec3(0.5f), BodyType::Dynamic));
    Steps(200);
    EXPECT_TRUE(world.IsSleeping(box));
    world.WakeUp(box);
    EXPECT_FALSE(world.IsSleeping(box));
    // Speeds no resting body stays below never let it sleep.
    ASSERT_TRUE(world.SetSleepThresholds(box, 0, 0).Ok());
    Steps(200);
    EXPECT_FALSE(world.IsSleeping(box));
}

TEST_F(BodyStateTest, SleepingBodyWakesWhenItsSupportGoes) {
    const BodyHandle shelf = Add(BoxBody({0, 2, 0}, {1, 0.1f, 1}, BodyType::Static));
    const BodyHandle box = Add(BoxBody({0, 2.6f, 0}, Vec3(0.5f), BodyType::Dynamic));
    Steps(200);
    // A box still awake would fall without the shelf in any case, so the test proves nothing
    // unless the box sleeps first.
    ASSERT_TRUE(world.IsSleeping(box));
    world.DestroyBody(shelf);
    Steps(40);
    EXPECT_LT(world.Position(box).y, 2.0f);
}

TEST_F(BodyStateTest, StaleHandlesAreHarmless) {
    const BodyHandle box = Add(BoxBody({0, 1, 0}, Vec3(0.5f), BodyType::Dynamic));
    world.DestroyBody(box);
    const BodyHandle reused = Add(BoxBody({3, 1, 0}, Vec3(0.5f), BodyType::Dynamic));
    // The new body must take over the old slot, otherwise the calls below would not show that a
    // stale handle is told apart from the slot's present owner.
    ASSERT_EQ(reused.index, box.index) << "the slot is reused";
    EXPECT_FALSE(world.IsAlive(box));
    world.DestroyBody(box);
    world.SetKinematic(box, true);
    // Setters on a dead handle report success and change nothing, and reading its position gives
    // zero. The checks on the new body show that none of these calls reached it.
    EXPECT_TRUE(world.SetPose(box, Vec3(9), kIdentity).Ok());
    EXPECT_TRUE(world.SetLinearVelocity(box, Vec3(1)).Ok());
    EXPECT_EQ(world.Position(box), Vec3(0));
    EXPECT_TRUE(world.IsAlive(reused));
    EXPECT_FALSE(world.IsKinematic(reused));
    EXPECT_EQ(world.Position(reused), Vec3(3, 1, 0));
    EXPECT_FALSE(world.IsAlive(BodyHandle{}));
    // The ground and the new body: the second destroy of the old handle removed nothing.
    EXPECT_EQ(world.BodyCount(), 2u);
}

TEST_F(BodyStateTest, BadValuesAreRefusedWithAMessage) {
    const BodyHandle box = Add(BoxBody({0, 1, 0}, Vec3(0.5f), BodyType::Dynamic));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The calls run in order while the table is being built, before the loop looks at any result.
    // They all act on the same world, so the checks after the loop cover the whole series.
    struct Case {
        const char* name;
        Result<void> result;
        const char* words;
    } cases[] = {
        {"mass", world.SetMass(box, -1), "mass must be positive"},
        {"layer", world.SetLayer(box, 32), "layer 32"},
        {"pose", world.SetPose(box, {nan, 0, 0}, kIdentity), "not finite"},
        {"rotation", world.SetPose(box, Vec3(0), Quat(0, 0, 0, 0)), "rotation"},
        {"velocity", world.SetLinearVelocity(box, {0, nan, 0}), "SetLinearVelocity"},
        {"sleep", world.SetSleepThresholds(box, -1, 0), "must not be negative"},
        {"matrix", world.SetLayerCollision(-1, 0, false), "layer -1"},
        {"step", world.Step(0), "time step must be positive"},
        {"gravity", world.SetGravity({0, nan, 0}), "SetGravity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.result.Ok());
        EXPECT_NE(c.result.ErrorMessage().find(c.words), std::string::npos)
            << c.result.ErrorMessage();
    }
    // A refused call must leave the old value in place. The refused step counts too: the box has
    // not moved at all, so its position is compared exactly.
    EXPECT_EQ(world.Mass(box), 1.0f);
    EXPECT_EQ(world.Layer(box), 0);
    EXPECT_EQ(world.Position(box), Vec3(0, 1, 0));
}

}  // namespace
}  // namespace engine::test
