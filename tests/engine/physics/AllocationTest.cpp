// Counts every C++ heap allocation of this test binary while a flag is up. Bullet allocates
// through malloc, so what is counted here is the engine's own side.

#include "PhysicsFixture.h"
#include "support/CountingNew.h"

namespace engine::test {
namespace {

using enginetest::gAllocations;
using enginetest::gCounting;

using AllocationTest = PhysicsFixture;

TEST_F(AllocationTest, SteadySteppingAllocatesNothing) {
    for (int i = 0; i < 12; ++i)
        Add(BoxBody({(i % 4) * 1.1f, 0.5f + (i / 4) * 1.0f, 0}, Vec3(0.5f), BodyType::Dynamic));
    int events = 0;
    world.SetContactCallback([&](const ContactPair& p) { events += int(p.points.size()); });
    std::vector<RaycastHit> hits;
    hits.reserve(16);
    std::vector<OverlapHit> overlaps;
    overlaps.reserve(32);
    auto frame = [&] {
        ASSERT_TRUE(world.Step(kDt).Ok());
        ASSERT_TRUE(world
                        .RaycastAll(Ray({-5, 0.5f, 0}, {1, 0, 0}), 20, 0xffffffffu,
                                    QueryTriggers::Collide, hits)
                        .Ok());
        ASSERT_TRUE(world
                        .OverlapBox({1.5f, 1.5f, 0}, Vec3(2), kIdentity, 0xffffffffu,
                                    QueryTriggers::Collide, overlaps)
                        .Ok());
    };
    for (int i = 0; i < 50; ++i) frame();  // warm-up: vectors reach their size
    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 100; ++i) frame();
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(events, 0);
    EXPECT_GT(hits.size(), 0u);
}

TEST_F(AllocationTest, ABoxGrowingInPlaceAllocatesNothingAndCarriesWhatRestsOnIt) {
    // A static pad growing from small to full size under a dynamic box resting on it.
    const ColliderDesc pad = BoxCollider({1, 0.5f, 1});
    BodyDesc padDesc;
    padDesc.type = BodyType::Static;
    padDesc.colliders = {pad};
    padDesc.scale = Vec3(0.2f);
    auto padBody = world.CreateBody(padDesc);
    ASSERT_TRUE(padBody.Ok());
    const BodyHandle box = Add(BoxBody({0, 0.6f, 0}, Vec3(0.1f), BodyType::Dynamic));
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(world.Step(kDt).Ok());
    EXPECT_NEAR(world.Position(box).y, 0.1f + 0.1f, 0.02f);  // on the small pad's top

    gAllocations = 0;
    gCounting = true;
    for (int i = 1; i <= 40; ++i) {
        const std::vector<ColliderDesc>& same = padDesc.colliders;
        ASSERT_TRUE(world.SetShape(padBody.Value(), same, Vec3(0.2f + 0.02f * float(i))).Ok());
        ASSERT_TRUE(world.Step(kDt).Ok());
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(world.Step(kDt).Ok());
    EXPECT_NEAR(world.Position(box).y, 0.5f + 0.1f, 0.02f);  // lifted with the grown top
}

TEST_F(AllocationTest, CompoundsAndCapsulesGrowingInAllocateNothing) {
    // A table (top and legs) and a person's capsule, growing from small to full size.
    BodyDesc tableDesc;
    tableDesc.type = BodyType::Kinematic;
    std::vector<ColliderDesc>& table = tableDesc.colliders;
    table.push_back(BoxCollider({1, 0.1f, 0.6f}));
    table.back().position = {0, 0.9f, 0};
    for (float x : {-0.8f, 0.8f}) {
        table.push_back(BoxCollider({0.1f, 0.4f, 0.1f}));
        table.back().position = {x, 0.4f, 0};
    }
    tableDesc.scale = Vec3(0.1f);
    tableDesc.position = {-2, 0, 0};
    BodyDesc personDesc;
    personDesc.type = BodyType::Kinematic;
    personDesc.colliders = {CapsuleCollider(0.3f, 1.7f)};
    personDesc.scale = Vec3(0.1f);
    personDesc.position = {2, 0.1f, 0};
    auto tableBody = world.CreateBody(tableDesc);
    auto personBody = world.CreateBody(personDesc);
    ASSERT_TRUE(tableBody.Ok() && personBody.Ok());
    const BodyHandle box = Add(BoxBody({-2, 0.3f, 0}, Vec3(0.1f), BodyType::Dynamic));
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(world.Step(kDt).Ok());

    gAllocations = 0;
    gCounting = true;
    for (int i = 1; i <= 30; ++i) {
        const Vec3 scale(0.1f + 0.03f * float(i));
        ASSERT_TRUE(world.SetShape(tableBody.Value(), table, scale).Ok());
        ASSERT_TRUE(world.SetShape(personBody.Value(), personDesc.colliders, scale).Ok());
        ASSERT_TRUE(world.Step(kDt).Ok());
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(world.Step(kDt).Ok());
    EXPECT_NEAR(world.Position(box).y, 1.0f + 0.1f, 0.03f);  // on the full-size table top
}

TEST_F(AllocationTest, ABodyMadeInPlayTakesItsStorageFromThePool) {
    // A piece with a size at last (it was scaled to nothing) gets its body mid-play.
    BodyDesc piece;
    piece.type = BodyType::Static;
    piece.colliders.resize(2);
    piece.colliders[0] = BoxCollider({1, 0.1f, 1});
    piece.colliders[1] = BoxCollider({0.1f, 0.5f, 0.1f}, {0, -0.5f, 0});
    piece.position = {0, 3, 0};
    BodyDesc person;
    person.colliders.resize(1);
    person.colliders[0] = CapsuleCollider(0.3f, 1.7f);
    person.position = {3, 1, 0};
    // Slots and pool blocks from bodies that came and went before.
    for (int i = 0; i < 2; ++i) {
        auto a = world.CreateBody(piece), b = world.CreateBody(person);
        ASSERT_TRUE(a.Ok() && b.Ok());
        world.DestroyBody(a.Value());
        world.DestroyBody(b.Value());
    }
    ASSERT_TRUE(world.Step(kDt).Ok());
    gAllocations = 0;
    gCounting = true;
    auto a = world.CreateBody(piece);
    auto b = world.CreateBody(person);
    gCounting = false;
    ASSERT_TRUE(a.Ok() && b.Ok());
    EXPECT_EQ(gAllocations.load(), 0);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(world.Step(kDt).Ok());
    EXPECT_NEAR(world.Position(b.Value()).y, 0.85f, 0.03f);  // the person stands on the ground
}

}  // namespace
}  // namespace engine::test
