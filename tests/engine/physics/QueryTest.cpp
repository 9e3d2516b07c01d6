/*
 * Checks ray and box queries against a row of known bodies along x, so that expected hits and
 * distances can be worked out by hand. SetUp places a wall, a trigger and a box on different
 * layers; the test tables name them through Which, and Get turns that into a handle once the
 * bodies exist. Masks pick layers, and a separate choice decides about triggers. The hits and
 * overlaps lists are shared by the queries of a test, which fill them afresh on each call.
 */
#include <vector>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

constexpr int kWall = 9;
constexpr int kFurniture = 10;

// Along +x from the origin: a wall at x = 3 (layer 9), a trigger at x = 6, a box at x = 9
// (layer 10).
class QueryTest : public PhysicsFixture {
protected:
    // The order must match the array in Get, which uses the value as an index; kNone gives an
    // empty handle.
    enum Which { kNone, kGround, kWallBody, kTrigger, kBox };
    BodyHandle wall, trigger, box;
    std::vector<RaycastHit> hits;
    std::vector<OverlapHit> overlaps;

    void SetUp() override {
        PhysicsFixture::SetUp();
        wall = Add(BoxBody({3, 1, 0}, {0.5f, 1, 1}, BodyType::Static, kWall));
        // The trigger stays on layer 0 with the ground, so masking out the wall leaves it to be
        // found.
        BodyDesc zone = BoxBody({6, 1, 0}, {0.5f, 1, 1}, BodyType::Static);
        zone.isTrigger = true;
        trigger = Add(zone);
        box = Add(BoxBody({9, 1, 0}, {0.5f, 1, 1}, BodyType::Kinematic, kFurniture));
    }
    BodyHandle Get(Which which) const {
        const BodyHandle bodies[] = {{}, ground, wall, trigger, box};
        return bodies[which];
    }
};

TEST_F(QueryTest, RaycastFindsTheNearestBodyTheMaskAndTriggerChoiceAllow) {
    const uint32_t all = 0xffffffffu;
    // Distances run to the near face: the wall at 3 with half width 0.5 is met at 2.5, the trigger
    // at 5.5, the box at 8.5. A limit of 2.4 ends just short of the wall. At y = 1 the ray runs
    // above the ground.
    struct Case {
        const char* name;
        uint32_t mask;
        QueryTriggers triggers;
        float maxDistance;
        Which expected;
        float distance;
    } cases[] = {
        {"everything", all, QueryTriggers::UseGlobal, INFINITY, kWallBody, 2.5f},
        {"past the wall", all & ~(1u << kWall), QueryTriggers::Collide, INFINITY, kTrigger, 5.5f},
        {"triggers ignored", all & ~(1u << kWall), QueryTriggers::Ignore, INFINITY, kBox, 8.5f},
        {"furniture only", 1u << kFurniture, QueryTriggers::Collide, INFINITY, kBox, 8.5f},
        {"too short", all, QueryTriggers::Collide, 2.4f, kNone, 0},
        {"nothing", 0, QueryTriggers::Collide, INFINITY, kNone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = world.Raycast(Ray({0, 1, 0}, {1, 0, 0}), c.maxDistance, c.mask, c.triggers);
        ASSERT_TRUE(hit.Ok()) << hit.ErrorMessage();
        ASSERT_EQ(hit.Value().has_value(), c.expected != kNone);
        if (c.expected == kNone) continue;
        const RaycastHit& h = *hit.Value();
        EXPECT_EQ(h.body, Get(c.expected));
        EXPECT_NEAR(h.distance, c.distance, 1e-3f);
        EXPECT_NEAR(Distance(h.point, {c.distance, 1, 0}), 0, 1e-3f);
        EXPECT_NEAR(Distance(h.normal, {-1, 0, 0}), 0, 1e-3f);
    }
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    struct Case {
        const char* name;
        QueryTriggers triggers;
        std::vector<Which> expected;
    } cases[] = {
        {"with triggers", QueryTriggers::Collide, {kWallBody, kTrigger, kBox}},
        {"without", QueryTriggers::Ignore, {kWallBody, kBox}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same list, and the second finds fewer bodies, so old hits have to be
        // dropped.
        auto n = world.RaycastAll(Ray({0, 1, 0}, {1, 0, 0}), 100, 0xffffffffu, c.triggers, hits);
        ASSERT_TRUE(n.Ok());
        ASSERT_EQ(n.Value(), c.expected.size());
        for (size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].body, Get(c.expected[i]));
    }
}

TEST_F(QueryTest, GlobalSettingDecidesTriggersByDefault) {
    PhysicsSettings settings;
    settings.queriesHitTriggers = false;
    PhysicsWorld w(settings);
    BodyDesc zone = BoxBody({2, 0, 0}, Vec3(0.5f), BodyType::Static);
    zone.isTrigger = true;
    ASSERT_TRUE(w.CreateBody(zone).Ok());
    // With no trigger choice passed, the world's setting applies and hides the zone; naming
    // Collide further down overrides it.
    auto miss = w.Raycast(Ray({0, 0, 0}, {1, 0, 0}), 10);
    ASSERT_TRUE(miss.Ok());
    EXPECT_FALSE(miss.Value().has_value());
    auto hit = w.Raycast(Ray({0, 0, 0}, {1, 0, 0}), 10, 0xffffffffu, QueryTriggers::Collide);
    ASSERT_TRUE(hit.Ok());
    EXPECT_TRUE(hit.Value().has_value());
}

TEST_F(QueryTest, OverlapBoxFindsWhatItTouchesOnTheMask) {
    const uint32_t all = 0xffffffffu;
    // The query box centred at 4.5 with half width 1.2 covers 3.3 to 5.7, over the wall's end at
    // 3.5 and the trigger's start at 5.5. With 0.4 it covers 4.1 to 4.9 and meets neither. A
    // quarter turn about y swings the half extent along z, 1.2, onto x.
    struct Case {
        const char* name;
        Vec3 center, half;
        Quat rotation;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<Which> expected;
    } cases[] = {
        {"wall and trigger",
         {4.5f, 1, 0},
         {1.2f, 0.5f, 0.5f},
         kIdentity,
         all,
         QueryTriggers::Collide,
         {kWallBody, kTrigger}},
        {"triggers ignored",
         {4.5f, 1, 0},
         {1.2f, 0.5f, 0.5f},
         kIdentity,
         all,
         QueryTriggers::Ignore,
         {kWallBody}},
        {"wall masked out",
         {4.5f, 1, 0},
         {1.2f, 0.5f, 0.5f},
         kIdentity,
         all & ~(1u << kWall),
         QueryTriggers::Collide,
         {kTrigger}},
        {"gap", {4.5f, 1, 0}, {0.4f, 0.5f, 0.5f}, kIdentity, all, QueryTriggers::Collide, {}},
        // The same thin box turned a quarter about y no longer reaches along x.
        {"turned",
         {4.5f, 1, 0},
         {0.4f, 0.5f, 1.2f},
         AngleAxis(90, vec3::Up),
         all,
         QueryTriggers::Collide,
         {kWallBody, kTrigger}},
        {"ground only", {0, 0, 0}, Vec3(0.2f), kIdentity, 1u, QueryTriggers::Collide, {kGround}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = world.OverlapBox(c.center, c.half, c.rotation, c.mask, c.triggers, overlaps);
        ASSERT_TRUE(n.Ok()) << n.ErrorMessage();
        // The count together with a search for each expected body proves the same set without
        // asking for an order.
        ASSERT_EQ(n.Value(), c.expected.size());
        for (Which which : c.expected) {
            const BodyHandle expected = Get(which);
            EXPECT_TRUE(std::any_of(overlaps.begin(), overlaps.end(),
                                    [&](const OverlapHit& h) { return h.body == expected; }));
        }
    }
}

TEST_F(QueryTest, QueriesNameTheColliderOfACompound) {
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.position = {0, 5, 10};
    d.colliders = {BoxCollider(Vec3(0.5f)), BoxCollider(Vec3(0.5f))};
    d.colliders[1].position = {3, 0, 0};
    d.userId = 77;
    const BodyHandle body = Add(d);
    // The second box is centred at (3, 5, 10) with its top at 5.5, so a ray from y = 10 travels
    // 4.5. The collider number is the place in the colliders list.
    auto hit = world.Raycast(Ray({3, 10, 10}, {0, -1, 0}), 10);
    ASSERT_TRUE(hit.Ok());
    ASSERT_TRUE(hit.Value().has_value());
    EXPECT_EQ(hit.Value()->body, body);
    EXPECT_EQ(hit.Value()->collider, 1);
    EXPECT_EQ(hit.Value()->userId, 77u);
    EXPECT_NEAR(hit.Value()->distance, 4.5f, 1e-3f);

    // This box reaches 0.3 from the body's centre and stays inside the first collider, far from
    // the second at x = 3.
    auto n = world.OverlapBox({0, 5, 10}, Vec3(0.3f), kIdentity, 0xffffffffu,
                              QueryTriggers::Collide, overlaps);
    ASSERT_TRUE(n.Ok());
    ASSERT_EQ(n.Value(), 1u);
    EXPECT_EQ(overlaps[0].collider, 0);
}

// Static and kinematic bodies without collision stay out of the simulation, yet every query
// finds them where they are now: a kinematic one moved since, behind the other, is nearer.
TEST_F(QueryTest, BodyWithoutCollisionIsStillFound) {
    world.SetCollisionEnabled(wall, false);
    world.SetCollisionEnabled(box, false);
    // Moved to x = 2, the box has its near face at 1.5, in front of the wall's at 2.5.
    ASSERT_TRUE(world.SetPose(box, {2, 1, 0}, kIdentity).Ok());
    ASSERT_TRUE(world.Step(1.0f / 60).Ok());
    const uint32_t walls = 1u << kWall, furniture = 1u << kFurniture;
    struct Case {
        const char* name;
        uint32_t mask;
        BodyHandle nearest;
    } cases[] = {{"wall", walls, wall}, {"moved box", furniture, box},
                 {"both", walls | furniture, box}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = world.Raycast(Ray({0, 1, 0}, {1, 0, 0}), 100, c.mask);
        ASSERT_TRUE(hit.Ok());
        ASSERT_TRUE(hit.Value().has_value());
        EXPECT_EQ(hit.Value()->body, c.nearest);
        // The trigger at x = 6 is on layer 0, outside these masks, so both layers together give
        // two hits even with Collide.
        EXPECT_EQ(world.RaycastAll(Ray({0, 1, 0}, {1, 0, 0}), 100, c.mask,
                                   QueryTriggers::Collide, hits)
                      .Value(),
                  c.mask == (walls | furniture) ? 2u : 1u);
        EXPECT_EQ(hits[0].body, c.nearest);
    }
    auto n = world.OverlapBox({2, 1, 0}, Vec3(0.2f), kIdentity, furniture,
                              QueryTriggers::Collide, overlaps);
    ASSERT_EQ(n.Value(), 1u);
    EXPECT_EQ(overlaps[0].body, box);
    // The old place at x = 9 must be empty: a stale copy of the pose would still answer here.
    n = world.OverlapBox({9, 1, 0}, Vec3(0.2f), kIdentity, furniture, QueryTriggers::Collide,
                         overlaps);
    EXPECT_EQ(n.Value(), 0u) << "not where it was";
}

TEST_F(QueryTest, BadQueriesAreRefusedWithAMessage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Ray noDirection;
    noDirection.direction = Vec3(0);
    // The queries run while the table is built and only their messages are kept, so ray and
    // overlap results of different types fit one table.
    struct Case {
        const char* name;
        std::string error;
        const char* words;
    } cases[] = {
        {"zero direction", world.Raycast(noDirection, 10).ErrorMessage(), "not valid"},
        {"negative distance", world.Raycast(Ray({0, 0, 0}, {1, 0, 0}), -1).ErrorMessage(),
         "distance must not be negative"},
        {"nan origin",
         world.RaycastAll(Ray({nan, 0, 0}, {1, 0, 0}), 1, 1, QueryTriggers::Collide, hits)
             .ErrorMessage(),
         "not valid"},
        {"negative box",
         world.OverlapBox(Vec3(0), {1, -1, 1}, kIdentity, 1, QueryTriggers::Collide, overlaps)
             .ErrorMessage(),
         "half extents must not be negative"},
        {"bad rotation",
         world.OverlapBox(Vec3(0), Vec3(1), Quat(0, 0, 0, 0), 1, QueryTriggers::Collide, overlaps)
             .ErrorMessage(),
         "rotation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a telling part of the message is compared, so the rest of its wording may change.
        EXPECT_NE(c.error.find(c.words), std::string::npos) << c.error;
    }
}

}  // namespace
}  // namespace engine::test
