// Build blocks: the rating, the zone colours, the tilt and ground losses, and the snap.
#include <gtest/gtest.h>

#include <optional>

#include "CoreFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/screens/RateUiInfo.h"
#include "support/OwnCopyCheck.h"

namespace {

using coretest::BlockRecipe;
using coretest::CoreFixture;
using game::BuildBlock;
using game::BuildRate;
using game::Enums::GameStateType;
using P = game::Enums::PerfectType;

// The constructor takes the good limit before the perfect one. Both limits are exclusive: exactly
// 0.2 is already GOOD and exactly 0.5 already BAD.
TEST(BuildRating, ThresholdsSplitPerfectGoodAndBad) {
    const game::BuildRateInfo info({}, 0.5f, 0.2f);
    EXPECT_EQ(info.goodBuildRate, 0.5f);
    EXPECT_EQ(info.perfectBuildRate, 0.2f);
    struct Case {
        float distance;
        BuildRate rate;
    } cases[] = {{0, BuildRate::PERFECT},  {0.1f, BuildRate::PERFECT}, {0.2f, BuildRate::GOOD},
                 {0.45f, BuildRate::GOOD}, {0.5f, BuildRate::BAD},     {3, BuildRate::BAD}};
    for (const Case& c : cases)
        EXPECT_EQ(BuildBlock::RateFor(c.distance, info), c.rate) << c.distance;
}

// With a perfect distance of 0.2 the colour reaches full red at 3.5 * 0.2 = 0.7. Half of that,
// 0.35, gives equal red and green, and anything farther stays red.
TEST(BuildRating, ZonesTurnFromGreenToRedOverThreeAndAHalfPerfectDistances) {
    struct Case {
        float distance;
        engine::Color color;
    } cases[] = {
        {0, {0, 1, 0, 1}}, {0.35f, {0.5f, 0.5f, 0, 1}}, {0.7f, {1, 0, 0, 1}}, {5, {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        const engine::Color color = BuildBlock::ZoneColor(c.distance, 0.2f);
        EXPECT_NEAR(color.r, c.color.r, 1e-5f) << c.distance;
        EXPECT_NEAR(color.g, c.color.g, 1e-5f) << c.distance;
        EXPECT_NEAR(color.a, 1, 1e-5f);
    }
    // The range of the blend is 0 wide here, so the distance cannot be divided by it; any miss has
    // to come out red.
    EXPECT_EQ(BuildBlock::ZoneColor(0.1f, 0).r, 1) << "no perfect distance: only a hit is green";
}

// A level in play with the first block taken off the crane and held in the air by hand.
class BlockInPlay : public CoreFixture {
protected:
    // Builds a whole new rig and level, so table tests call it once per case and no state carries
    // over. The template is raised before UseLevels, so the level in play starts at that height.
    void Begin(BlockRecipe recipe = {}, int blocks = 2, float levelHeight = 0) {
        BuildRig();
        game::Level& source = MakeLevelTemplate("Level", {blocks}, recipe);
        source.GetTransform().SetPosition({0, levelHeight, 0});
        UseLevels({&source});
        Start();
        Play();
        block = BlockOnHead();
        ASSERT_NE(block, nullptr);
        ratings.clear();
        // Record what reaches the page switcher's callback.
        worldManager->Init([this](const game::RateUiInfo& info) { ratings.push_back(info.rate); });
        // The level and the hanging block received their rating data when play started, before the
        // recording callback was set. They are initialised again so that their ratings reach it.
        CurrentLevel()->Init(worldManager->RateInfo());
        block->Init(worldManager->RateInfo());
    }
    // Releases the block at this offset from its target, as the crane does.
    void ThrowAt(const engine::Vec3& offsetFromTarget) {
        // Takes the block off the crane while keeping its world position, so that the crane's
        // motion no longer carries it. The target is then read, and the block placed relative to
        // it, before the throw.
        block->GetTransform().SetParent(&CurrentLevel()->GetTransform(), true);
        engine::Vec3 target;
        ASSERT_TRUE(block->TargetPoint(target));
        block->GetTransform().SetPositionAndRotation(target + offsetFromTarget, engine::kIdentity);
        block->ThrowBlock();
    }
    // Names the block of the latest Begin; a test must not keep the pointer across a second one.
    BuildBlock* block = nullptr;
    std::vector<BuildRate> ratings;
};

// The offset runs along z with a height of 3 in every case, so a rating that counted height would
// be BAD throughout. A snapping block turns kinematic at once, while a BAD one is left to physics.
TEST_F(BlockInPlay, LandingRatesByHorizontalDistanceAndSnapsGoodAndPerfect) {
    struct Case {
        float distance;
        std::optional<BuildRate> rate;
        bool snapped;
    } cases[] = {{0.1f, BuildRate::PERFECT, true},
                 {0.2f, BuildRate::GOOD, true},
                 {0.45f, BuildRate::GOOD, true},
                 {0.5f, BuildRate::BAD, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Begin();
        ThrowAt({0, 3, c.distance});  // height does not count
        block->HitedBlock();
        // Exactly one rating per landing; the assert also protects the index below.
        ASSERT_EQ(ratings.size(), 1u);
        EXPECT_EQ(ratings[0], *c.rate);
        EXPECT_EQ(block->IsPerfectHit(), c.snapped);
        EXPECT_EQ(block->Body()->IsKinematic(), c.snapped) << "a snapping block is held";
        EXPECT_FALSE(block->IsFreeFalling());
    }
}

// Such a block has no perfect point to aim at, so the release is written out here: ThrowAt would
// stop at its check that a target exists.
TEST_F(BlockInPlay, NanBlocksAreNeverRatedOrSnapped) {
    Begin({.perfect = P::Nan});
    block->SetPerfectPoint(nullptr);
    block->GetTransform().SetParent(&CurrentLevel()->GetTransform(), true);
    block->ThrowBlock();
    block->HitedBlock();
    EXPECT_TRUE(ratings.empty());
    EXPECT_FALSE(block->IsPerfectHit());
    EXPECT_FALSE(block->Body()->IsKinematic());
}

// The snap time follows the distance to the target: 2 units at 0.2 s each take 0.4 s, and half a
// unit would take 0.1 s but is lengthened to 0.2 s.
TEST_F(BlockInPlay, SnapsReleaseAfterTheirDuration) {
    struct Case {
        P perfect;
        engine::Vec3 offset;
        float release;  // seconds
        float levelHeight;
    } cases[] = {
        {P::Pivot, {0, 2, 0}, 0.4f, 0},  // 0.2 s per unit to its perfect point
        {P::Pivot, {0, 2, 0}, 0.4f, 3},  // a raised level: the height is still the target's
        {P::LastCenter, {0.05f, 1, 0}, 0.2f, 0},
        {P::PivotWithoutZ, {0, 0.5f, 0}, 0.2f, 0},  // 0.1 s is raised to the shortest snap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToString(c.perfect)) + " at " +
                     std::to_string(c.levelHeight));
        Begin({.perfect = c.perfect}, 2, c.levelHeight);
        engine::Vec3 target;
        ThrowAt(c.offset);
        // Read before the landing, so that the final position is compared with the target that
        // landing was aimed at.
        ASSERT_TRUE(block->TargetPoint(target));
        block->HitedBlock();
        ASSERT_TRUE(block->IsPerfectHit());
        // At 60 frames a second, 0.4 s is frame 24: the block must still be held at frame 22 and
        // be free at frame 26. The two frames on either side absorb rounding in the summed frame
        // times.
        const int releaseFrame = static_cast<int>(c.release * 60);
        Frames(releaseFrame - 2);
        EXPECT_TRUE(block->Body()->IsKinematic()) << "still snapping";
        Frames(4);
        EXPECT_FALSE(block->Body()->IsKinematic()) << "released";
        const engine::Vec3 at = block->GetTransform().Position();
        EXPECT_NEAR(at.x, target.x, 1e-3f);
        EXPECT_NEAR(at.z, target.z, 1e-3f);
        // Looser than for x and z because a released body is back under physics for the last
        // frames and may sink a little.
        if (c.perfect == P::Pivot) {
            EXPECT_NEAR(at.y, target.y, 0.02f);
        }
        // Thrown from 0.5 above the target, it must stay more than 0.4 above: only the horizontal
        // position is snapped.
        if (c.perfect == P::PivotWithoutZ) {
            EXPECT_GT(at.y, target.y + 0.4f) << "keeps its height";
        }
    }
}

// Each axis is tested alone, with 34 and 36 degrees on either side of the limit. Negative turns
// must not count even at -90, so an angle reported as 270 must not be taken for a large positive
// tilt.
TEST_F(BlockInPlay, TiltingMoreThan35DegreesPositiveLosesNegativeNever) {
    struct Case {
        engine::Vec3 euler;
        bool death;
    } cases[] = {
        {{36, 0, 0}, true},   {{0, 36, 0}, true},   {{0, 0, 36}, true},   {{34, 0, 0}, false},
        {{-90, 0, 0}, false}, {{0, -90, 0}, false}, {{0, 0, -90}, false},
    };
    Begin();
    ThrowAt({0, 3, 0});
    for (const Case& c : cases) {
        block->GetTransform().SetRotation(engine::Euler(c.euler));
        EXPECT_EQ(block->IsDeathBlock(), c.death)
            << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    }
    // Kinematic, so that physics cannot change the tilt during the frame. This part checks that
    // the running game finds the tilt itself, without a call to IsDeathBlock from the test.
    block->Body()->SetKinematic(true);
    block->GetTransform().SetRotation(engine::Euler(0, 0, 40));
    Frames(1);
    EXPECT_EQ(State(), GameStateType::Lose);
}

// Contacts are fed by hand, one call per physics step. The fifth is still allowed and the sixth
// loses, but only if the block detects ground and the other object carries the "Ground" tag; ten
// steps without either do nothing.
TEST_F(BlockInPlay, GroundContactInMoreThanFivePhysicsStepsLoses) {
    struct Case {
        bool detect;
        const char* tag;
        int steps;
        bool lost;
    } cases[] = {{true, "Ground", 5, false},
                 {true, "Ground", 6, true},
                 {false, "Ground", 10, false},
                 {true, "Untagged", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " x" + std::to_string(c.steps));
        Begin({.detectGround = c.detect});
        engine::SceneObject& other = world.CreateObject("Other");
        other.SetTag(c.tag);
        engine::Collision contact;
        contact.other = &other;
        for (int i = 0; i < c.steps; ++i) block->OnContactStay(contact);
        EXPECT_EQ(State() == GameStateType::Lose, c.lost);
    }
}

// The same rule with real contacts. The ground box is 1 high and centred at y = -0.5, so its top
// is at 0, and it spans x from 3 to 7, away from the block's target.
TEST_F(BlockInPlay, BlockLyingOnTheGroundLosesThroughPhysics) {
    Begin({.detectGround = true});
    engine::SceneObject& ground = Make("Ground");
    ground.SetTag("Ground");
    ground.GetTransform().SetPosition({5, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({4, 1, 4});
    ThrowAt({0, 0, 0});
    // Moved after the throw, since ThrowAt places the block at its target. The block then starts
    // just over the ground and has to gather the contact steps by itself.
    block->GetTransform().SetPosition({5, 0.26f, 0});
    ASSERT_TRUE(RunUntil([this] { return State() == GameStateType::Lose; }, 60));
    EXPECT_GT(block->GroundGameOverCounter(), BuildBlock::kGroundStepsAllowed);
}

// A level start copies every block, which copies its own data: every field must arrive as a
// copy through Reflect leaves it, its references to its own parts naming the copy's parts.
TEST(BuildBlockCopy, EveryFieldArrivesAsACopyThroughReflectLeavesIt) {
    engine::World world;
    // Keeps messages less severe than errors off stderr while the copies are made.
    world.Log().SetStderrLevel(engine::LogType::Error);
    // The originals live in a scene of their own, apart from the world passed to the check.
    engine::Scene storage("Templates");
    engine::SceneObject& parts = storage.CreateObject("Parts");
    engine::Mesh holder("Holder");
    // Declared before the sprite that is built on it, so it is destroyed after that sprite.
    engine::Texture texture{engine::Image(1, 1), "icon"};
    const auto icon = engine::Sprite::WholeTexture(texture, 100);
    // The list supplies objects of the different types that a block's references can name. A block
    // field that refers to another type needs an object of that type added here.
    enginetest::ExpectOwnCopyAsReflected<BuildBlock>(
        world, storage,
        {&parts, &parts.AddComponent<engine::ParticleSystem>(),
         &parts.AddComponent<engine::Projector>(), &parts.AddComponent<engine::SpriteRenderer>(),
         &parts.AddComponent<engine::Rigidbody>(), &holder, icon.get()},
        &parts);
}

}  // namespace
