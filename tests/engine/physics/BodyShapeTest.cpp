/*
 * Checks how collider descriptions become Bullet shapes, from rejected input to the height at
 * which a body comes to rest. Some tests go through a physics world, while others use the hull
 * cache and the body shape directly. The cache hands one computed hull to requests with equal
 * points and scale, and a shape can be resized in place when its colliders allow it. The last test
 * holds such a resized shape against one built afresh at the same scale.
 */
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "PhysicsFixture.h"
#include "engine/physics/internal/BodyShape.h"
#include "engine/physics/internal/ConvexHull.h"

namespace engine::test {
namespace {

// The three low bits of i pick the sign on x, y and z, which gives the corners of a unit cube
// around offset. For i = 5 the corner is (0.5, -0.5, 0.5) from it.
std::vector<Vec3> CubePoints(const Vec3& offset) {
    std::vector<Vec3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back(offset +
                         Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    return points;
}

// A static floor whose top is at y = 0.
bool AddGround(PhysicsWorld& world, float halfSize) {
    BodyDesc ground;
    ground.type = BodyType::Static;
    ground.colliders = {BoxCollider({halfSize, 0.5f, halfSize})};
    ground.position = {0, -0.5f, 0};
    return world.CreateBody(ground).Ok();
}

TEST(BodyShapeTest, BadDescriptionsNameTheColliderAndTheFault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The message must contain words, whatever stands around it. Colliders are counted from 0: the
    // sphere case puts a default collider first, so the fault has to be reported for collider 1.
    struct Case {
        const char* name;
        std::vector<ColliderDesc> colliders;
        float mass;
        const char* words;
    } cases[] = {
        {"none", {}, 1, "at least one collider"},
        {"flat box", {BoxCollider({1, 0, 1})}, 1, "collider 0 (box): half extents"},
        {"sphere",
         {ColliderDesc{}, SphereCollider(-1)},
         1,
         "collider 1 (sphere): radius must be positive"},
        {"capsule", {CapsuleCollider(0.5f, -2)}, 1, "capsule): height"},
        {"two points", {HullCollider({Vec3(0), Vec3(1)})}, 1, "at least 3 points"},
        {"line", {HullCollider({Vec3(0), Vec3(1), Vec3(2), Vec3(3)})}, 1, "one line"},
        {"nan point", {HullCollider({Vec3(0), Vec3(1, 0, 0), Vec3(0, nan, 0)})}, 1, "point 2"},
        {"nan pose", {BoxCollider(Vec3(1), {nan, 0, 0})}, 1, "not finite"},
        {"mass", {ColliderDesc{}}, 0, "mass must be positive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        BodyDesc d;
        d.colliders = c.colliders;
        d.mass = c.mass;
        auto body = world.CreateBody(d);
        ASSERT_FALSE(body.Ok());
        EXPECT_NE(body.ErrorMessage().find(c.words), std::string::npos) << body.ErrorMessage();
        // A rejected description must leave no half-made body behind in the world.
        EXPECT_EQ(world.BodyCount(), 0u);
    }
}

TEST(BodyShapeTest, ShapesRestAtTheirTrueHeight) {
    // Each shape dropped on a ground at y = 0 comes to rest with its lowest point there.
    struct Case {
        const char* name;
        ColliderDesc collider;
        Vec3 scale;
        // Height of the body's origin at rest, not of its lowest point. The offset hull's lowest
        // point is 1 - 0.5 = 0.5 above its origin, so the origin ends at -0.5. The sphere scaled
        // by (1, 2, 1) stays round and takes the largest factor, 0.5 * 2 = 1. The capsule's height
        // of 2 includes its caps, so it rests at 1.
        float restY;
    } cases[] = {
        {"box", BoxCollider({0.5f, 0.25f, 0.5f}), Vec3(1), 0.25f},
        {"sphere", SphereCollider(0.5f), Vec3(1), 0.5f},
        {"scaled sphere", SphereCollider(0.5f), {1, 2, 1}, 1.0f},
        {"capsule", CapsuleCollider(0.25f, 2), Vec3(1), 1.0f},
        {"hull", HullCollider(CubePoints(Vec3(0))), Vec3(1), 0.5f},
        {"offset hull", HullCollider(CubePoints({0, 1, 0})), Vec3(1), -0.5f},
        {"scaled hull", HullCollider(CubePoints(Vec3(0))), {2, 0.5f, 2}, 0.25f},
        {"flat hull", HullCollider({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}), Vec3(1),
         0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        ASSERT_TRUE(AddGround(world, 10));
        BodyDesc d;
        d.colliders = {c.collider};
        d.scale = c.scale;
        d.position = {0, c.restY + 0.5f, 0};
        d.constraints = kFreezeRotation;  // a capsule would roll away
        auto body = world.CreateBody(d);
        ASSERT_TRUE(body.Ok()) << body.ErrorMessage();
        // At 0.02 a step this is two seconds of simulated time for a drop of half a unit, so the
        // body has landed and settled before it is measured.
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(world.Step(0.02f).Ok());
        EXPECT_NEAR(world.Position(body.Value()).y, c.restY, 0.015f);
    }
}

TEST(BodyShapeTest, CopiesOfAHullShareItsComputationButNotOtherScales) {
    ConvexHullCache cache;
    const std::vector<Vec3> cube = CubePoints(Vec3(0));
    auto first = cache.Get(cube, Vec3(1));
    ASSERT_TRUE(first.Ok()) << first.ErrorMessage();
    // Equal points and scale give back the same stored hull, not merely an equal one.
    EXPECT_EQ(cache.Get(cube, Vec3(1)).Value(), first.Value());
    auto tall = cache.Get(cube, {1, 2, 1});
    ASSERT_TRUE(tall.Ok());
    EXPECT_NE(tall.Value(), first.Value());
    // The scale is applied to the points before the hull is measured, so twice the height gives
    // twice the volume.
    EXPECT_NEAR(tall.Value()->volume, 2 * first.Value()->volume, 1e-4f);
    auto moved = cache.Get(CubePoints({0, 1, 0}), Vec3(1));
    ASSERT_TRUE(moved.Ok());
    // The offset stays part of the hull instead of being centred away, so the centroid lies at y =
    // 1.
    EXPECT_NEAR(moved.Value()->centroid.y(), 1, 1e-4f);
    EXPECT_FALSE(cache.Get({Vec3(0), Vec3(1)}, Vec3(1)).Ok());
    // The three entries are the cube, the tall cube and the moved cube. The repeated request added
    // none.
    EXPECT_EQ(cache.Size(), 3u);  // failures are not kept

    // A piece growing in asks for a new scale every step: the cache stays bounded.
    for (size_t i = 0; i < 2 * ConvexHullCache::kMaxHulls; ++i)
        ASSERT_TRUE(cache.Get(cube, Vec3(1 + 0.01f * float(i))).Ok());
    // The loop asked for twice as many scales as the limit, so the cache cannot have kept them
    // all.
    EXPECT_LE(cache.Size(), ConvexHullCache::kMaxHulls);

    // In one world, bodies with the same points at different scales each stand on their own
    // hull.
    PhysicsWorld world;
    ASSERT_TRUE(AddGround(world, 20));
    std::vector<std::pair<BodyHandle, float>> bodies;
    // Height 1 comes twice and can share a hull, while 0.5 and 3 need their own. A cache that
    // ignored the scale would leave those two at the wrong height.
    for (float height : {1.0f, 0.5f, 1.0f, 3.0f}) {
        BodyDesc d;
        d.colliders = {HullCollider(cube)};
        d.scale = {1, height, 1};
        // Bodies one unit wide stand three units apart and so do not touch. Each starts with its
        // centre at height and rests with it at height / 2.
        d.position = {float(bodies.size()) * 3, height, 0};
        d.constraints = kFreezeRotation;
        auto body = world.CreateBody(d);
        ASSERT_TRUE(body.Ok()) << body.ErrorMessage();
        bodies.emplace_back(body.Value(), height / 2);
    }
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(world.Step(0.02f).Ok());
    for (const auto& [body, restY] : bodies) EXPECT_NEAR(world.Position(body).y, restY, 0.015f);
}

TEST(BodyShapeTest, ARefitShapeMatchesOneBuiltAtItsNewScale) {
    // One box is shifted and turned and the ball sits off centre, so no symmetry can hide a wrong
    // centre of mass or wrong axes.
    ColliderDesc offsetBox = BoxCollider({0.5f, 0.2f, 0.3f}, {0, 0.4f, 0});
    offsetBox.position = {0.6f, 0, 0};
    offsetBox.rotation = glm::angleAxis(0.4f, Vec3(0, 1, 0));
    ColliderDesc ball = SphereCollider(0.25f);
    ball.position = {-0.5f, 0.3f, 0.1f};
    const struct {
        const char* what;
        std::vector<ColliderDesc> colliders;
        // Whether the shape can be resized in place. One hull among the colliders is enough to
        // rule it out.
        bool refits;
    } cases[] = {
        {"compound of boxes and a sphere", {offsetBox, BoxCollider({1, 0.1f, 1}), ball}, true},
        {"one capsule", {CapsuleCollider(0.3f, 1.5f)}, true},
        {"one sphere", {SphereCollider(0.5f)}, true},
        {"a hull in a compound",
         {BoxCollider(Vec3(0.5f)), HullCollider(CubePoints(Vec3(1)))},
         false},
    };
    ConvexHullCache hulls;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built once at a tenth of full size and then refitted through the scales below, so each
        // refit starts from the result of the one before and anything left over would show.
        auto grown = BodyShape::Build(c.colliders, Vec3(0.1f), hulls);
        ASSERT_TRUE(grown.Ok()) << grown.ErrorMessage();
        BodyShape& shape = *grown.Value();
        const btCollisionShape* bullet = shape.Shape();
        // The middle scale is uneven, which tests that y is scaled apart from x and z.
        for (const Vec3& scale : {Vec3(0.3f), Vec3(0.6f, 0.9f, 0.6f), Vec3(1)}) {
            SCOPED_TRACE(scale.y);
            // CanRefit is asked before each Refit, with the same colliders and scale. Where it
            // answers no, Refit is not called and the old shape stays as it was.
            ASSERT_EQ(shape.CanRefit(c.colliders, scale), c.refits);
            if (!c.refits) continue;
            shape.Refit(c.colliders, scale);
            EXPECT_EQ(shape.Shape(), bullet);  // the same Bullet shape, resized
            auto built = BodyShape::Build(c.colliders, scale, hulls);
            ASSERT_TRUE(built.Ok());
            const BodyShape& fresh = *built.Value();
            const btVector3 com = shape.CenterOfMass().getOrigin();
            const btVector3 freshCom = fresh.CenterOfMass().getOrigin();
            const btQuaternion axes = shape.CenterOfMass().getRotation();
            const btQuaternion freshAxes = fresh.CenterOfMass().getRotation();
            btVector3 lo, hi, freshLo, freshHi;
            // The boxes are taken in each shape's own frame, so they compare the sizes of the
            // geometry without any body position.
            shape.Shape()->getAabb(btTransform::getIdentity(), lo, hi);
            fresh.Shape()->getAabb(btTransform::getIdentity(), freshLo, freshHi);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(com[axis], freshCom[axis], 1e-5f);
                EXPECT_NEAR(shape.UnitInertia()[axis], fresh.UnitInertia()[axis], 1e-5f);
                EXPECT_NEAR(lo[axis], freshLo[axis], 1e-5f);
                EXPECT_NEAR(hi[axis], freshHi[axis], 1e-5f);
            }
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared with 1.
            EXPECT_NEAR(std::abs(axes.dot(freshAxes)), 1, 1e-5f);
            EXPECT_NEAR(shape.ThinnestHalfSize(), fresh.ThinnestHalfSize(), 1e-6f);
            // A margin kept from the tenth-size start would show up here.
            EXPECT_NEAR(shape.Shape()->getMargin(), fresh.Shape()->getMargin(), 1e-7f);
        }
        // Colliders of another number cannot be fitted in.
        EXPECT_FALSE(shape.CanRefit({c.colliders.data(), 1}, Vec3(1)) && c.colliders.size() > 1);
    }
}

}  // namespace
}  // namespace engine::test
