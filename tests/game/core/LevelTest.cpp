// Levels and structures: handing out structures and blocks, counting unthrown blocks, the loss
// push and the win gathering with its pulses and turntable.
#include <gtest/gtest.h>

#include <cmath>

#include "CoreFixture.h"
#include "engine/ui/UiImage.h"
#include "game/core/BlocksQueue.h"
#include "game/interior/ProgressBar.h"

namespace {

using coretest::CoreFixture;
using coretest::FieldOf;

// Tests a level in two ways. Some tests run the whole game, calling BuildRig, UseLevels, Start and
// Play in that order and then asking CurrentLevel for the result. The others take a copy from
// Instance and call the one method under test, so nothing else moves the level along. Effects that
// take time are stepped with Frames, at 60 frames to the second.
class LevelTest : public CoreFixture {
protected:
    // A level instance that is not started: no game manager, so it only does what it is asked.
    game::Level& Instance(game::Level& source) { return world.Instantiate(source); }
    // Walks structures in order and the blocks of each in order, so for {3, 3} indices 0 to 2
    // belong to the first structure and 3 to 5 to the second. The pointers are borrowed and die
    // with the level.
    std::vector<game::BuildBlock*> BlocksOf(game::Level& level) {
        std::vector<game::BuildBlock*> blocks;
        for (auto& container : level.StructContainers())
            for (auto& block : container.BuildStruct->BlockContainers())
                blocks.push_back(block.Block.Get());
        return blocks;
    }
};

TEST_F(LevelTest, TwoStructuresOfThreeGiveSixIconsAndCountDownToNone) {
    BuildRig();
    UseLevels({&MakeLevelTemplate("Level", {3, 3})});
    Start();
    Play();
    game::Level& level = *CurrentLevel();
    EXPECT_EQ(level.BlocksQueue().size(), 6u);
    EXPECT_EQ(level.CountNotUsedBlocksOnLevel(), 6);
    int left = 6;
    for (game::BuildBlock* block : BlocksOf(level)) {
        // Throwing alone lowers the count: no frame runs and no landing is reported, yet it goes
        // 5, 4, 3, 2, 1, 0.
        block->ThrowBlock();
        EXPECT_EQ(level.CountNotUsedBlocksOnLevel(), --left);
    }
}

TEST_F(LevelTest, StartFillsProgressAndQueueAndEveryLandingAdvancesThemRatedOrNot) {
    BuildRig();
    engine::SceneObject& hud = Make("Hud");
    auto& progress = hud.AddComponent<game::ProgressBar>();
    FieldOf<engine::Ref<engine::Transform>>(progress, "_parentElements") = &hud.GetTransform();
    FieldOf<engine::Ref<engine::SceneObject>>(progress, "_elementTemplate") =
        &store.CreateObject("Cell");
    engine::SceneObject& strip = Make("Strip");
    // The strip stays inactive while the queue is added and its two references are set, so both
    // are in place by the time it becomes active.
    strip.SetActive(false);
    auto& queue = strip.AddComponent<game::BlocksQueue>();
    FieldOf<engine::Ref<engine::Transform>>(queue, "_parentElements") = &strip.GetTransform();
    FieldOf<engine::Ref<engine::UiImage>>(queue, "_elementTemplate") =
        &store.CreateObject("Icon").AddComponent<engine::UiImage>();
    strip.SetActive(true);
    FieldOf<engine::Ref<game::ProgressBar>>(*game, "_progressBar") = &progress;
    FieldOf<engine::Ref<game::BlocksQueue>>(*game, "_blocksQueue") = &queue;
    // The Nan perfect type gives blocks that earn no rating, which separates counting a landing
    // from rating it.
    UseLevels({&MakeLevelTemplate("Level", {3, 3}, {.perfect = game::Enums::PerfectType::Nan})});
    Start();
    Play();
    EXPECT_EQ(progress.CurrentElements().size(), 6u);
    EXPECT_EQ(queue.Elements().size(), 6u);
    EXPECT_EQ(queue.CurrentIndex(), 0);

    game::BuildBlock& block = *BlockOnHead();
    block.GetTransform().SetParent(&CurrentLevel()->GetTransform(), true);
    // Throw and landing are both called by hand, so no physics frames are needed and exactly one
    // landing is counted: the queue index goes from 0 to 1.
    block.ThrowBlock();
    block.HitedBlock();  // a Nan block: no rating, but the landing still counts
    EXPECT_EQ(progress.CurrentIndexElement(), 1);
    EXPECT_EQ(queue.CurrentIndex(), 1);
}

TEST_F(LevelTest, StructuresComeInOrderThenNothingHoweverOftenAsked) {
    game::Level& level = Instance(MakeLevelTemplate("Level", {1, 2, 1}));
    for (int s = 0; s < 3; ++s) {
        game::StructContainer* next = level.GetNextStruct();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->BuildStruct->Owner().Name(), "Struct" + std::to_string(s));
    }
    for (int again = 0; again < 3; ++again) EXPECT_EQ(level.GetNextStruct(), nullptr);
    // Six requests were made, but the index stops at the number of structures, 3, instead of
    // growing with each refused one.
    EXPECT_EQ(level.IndexCurrentStruct(), 3);

    // The middle structure is used because it has two blocks, enough to show the order and then
    // the null at the end.
    game::BuildStruct& second = *level.StructContainers()[1].BuildStruct;
    EXPECT_EQ(second.GetNextBlock(), &second.BlockContainers()[0]);
    EXPECT_EQ(second.GetNextBlock(), &second.BlockContainers()[1]);
    EXPECT_EQ(second.GetNextBlock(), nullptr);
    EXPECT_FALSE(second.IsHasNextBlock());
}

TEST_F(LevelTest, LossPushesOnlyBlocksStrictlyBelowTheLastFloorAwayFromTheAxis) {
    game::Level& level = Instance(MakeLevelTemplate("Level", {3}));
    engine::Transform& floor = world.CreateObject("Floor").GetTransform();
    floor.SetPosition({0, 2, 0});
    // The last floor is at height 2 and the blocks are at 1, 2 and 3. Only the first is strictly
    // below it; the second, exactly level with it, has to stay put.
    level.SetLastFloor(&floor);
    const std::vector<game::BuildBlock*> blocks = BlocksOf(level);
    const float heights[] = {1, 2, 3};
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Horizontally (3, 4) is 5 away from the axis, so the outward direction is (3/5, 4/5), the
        // 0.6 and 0.8 expected below.
        blocks[i]->GetTransform().SetPosition({3, heights[i], 4});
        // Every block starts kinematic, so a cleared flag afterwards shows that the push released
        // that body.
        blocks[i]->Body()->SetKinematic(true);
        level.AddNewBlock(*blocks[i]);
    }
    level.DeconstructBuild();

    engine::Rigidbody& pushed = *blocks[0]->Body();
    EXPECT_FALSE(pushed.IsKinematic());
    const engine::Vec3 velocity = coretest::Horizontal(pushed.Velocity());
    // The push speed is checked as a range from 1 to 2, with a small margin for rounding, and not
    // as one value.
    EXPECT_GE(engine::Magnitude(velocity), 1 - 1e-4f);
    EXPECT_LE(engine::Magnitude(velocity), 2 + 1e-4f);
    // The dot product of two unit vectors reaches 1 only when they point the same way, so this
    // checks direction apart from speed.
    EXPECT_NEAR(engine::Dot(engine::Normalized(velocity), {0.6f, 0, 0.8f}), 1, 1e-4f);
    for (size_t i = 1; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(blocks[i]->Body()->IsKinematic());
        EXPECT_EQ(blocks[i]->Body()->Velocity(), engine::Vec3(0));
    }
}

TEST_F(LevelTest, WinPulsesEachDistinctFloorOnceOneAfterAnother) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "two structures share a floor" : "three floors");
        game::Level& level =
            Instance(MakeLevelTemplate(shared ? "Shared" : "Level", {1, 1, 1}, {}, shared));
        std::vector<engine::Ref<engine::Transform>> floors;
        for (auto& container : level.StructContainers()) {
            engine::Transform* floor = container.BuildStruct->FloorParent();
            // Comparing with the last entry alone is enough to drop duplicates here, since the
            // three structures either all share one floor or have one each.
            if (floors.empty() || floors.back() != floor) floors.emplace_back(floor);
        }
        ASSERT_EQ(floors.size(), shared ? 1u : 3u);
        level.BuildComplited();
        // -1 means the floor has not grown yet; the first frame above scale 1 is stored once and
        // not overwritten.
        std::vector<int> firstGrowing(floors.size(), -1);
        float peak = 0;
        // Sixty frames are one second, long enough for the last pulse to finish, so every floor
        // must be back at scale 1 by the final check.
        for (int frame = 1; frame <= 60; ++frame) {
            Frames(1);
            for (size_t k = 0; k < floors.size(); ++k) {
                const float scale = floors[k]->LocalScale().x;
                peak = std::max(peak, scale);
                if (firstGrowing[k] < 0 && scale > 1 + 1e-5f) firstGrowing[k] = frame;
            }
        }
        // The peak is taken over all floors. Overlapping pulses on a shared floor would push it
        // past 1.12.
        EXPECT_NEAR(peak, 1.12f, 0.01f) << "a shared floor grows once, not twice";
        for (size_t k = 0; k < floors.size(); ++k) {
            // 0.085 s apart: the pulse of floor k begins in frame 0.085 k * 60 + 1, or the next.
            const float expected = 0.085f * static_cast<float>(k) * 60 + 1;
            // Floor 0 may start in frames 1 to 2. Floor 1 gives 0.085 * 60 + 1 = 6.1, so frames 6
            // to 8, and floor 2 gives 11.2, so frames 11 to 13. The windows don't overlap, which
            // also proves the order.
            EXPECT_GE(firstGrowing[k], static_cast<int>(std::floor(expected))) << k;
            EXPECT_LE(firstGrowing[k], static_cast<int>(std::ceil(expected)) + 1) << k;
        }
        for (auto& floor : floors) EXPECT_NEAR(floor->LocalScale().x, 1, 1e-4f);
    }
}

TEST_F(LevelTest, TurntableTakesTheHouseAndKeepsTurningTenDegreesPerEightTenths) {
    game::Level& source = MakeLevelTemplate("Level", {1});
    engine::SceneObject& platform = store.CreateObject("Platform", &source.GetTransform());
    // The platform is wired into the template before the copy is made; the copy's own platform is
    // then looked up by name, because the assertions must not read the template's.
    FieldOf<engine::Ref<engine::Transform>>(source, "_rotationPlatform") = &platform.GetTransform();
    game::Level& level = Instance(source);
    engine::Transform& turntable = *level.GetTransform().Find("Platform");
    // Switched off first, so that finding it active after the win shows that BuildComplited turned
    // it on.
    turntable.Owner().SetActive(false);

    level.BuildComplited();
    EXPECT_TRUE(turntable.Owner().ActiveSelf());
    Frames(36);  // 0.6 s: lifted and set down
    engine::Transform* build = turntable.Find("Build");
    ASSERT_NE(build, nullptr) << "the house sits on the turntable";
    EXPECT_NEAR(turntable.LocalScale().x, 1, 1e-4f);

    // Each call moves the world on before reading the yaw, so the calls add up and their order
    // matters.
    auto yawAfter = [&](int frames) {
        Frames(frames);
        return turntable.EulerAngles().y;
    };
    const float first = yawAfter(48);      // 0.8 s of turning
    // The yaw should be near 10 and then near 40 degrees, well short of a full circle, so plain
    // subtraction gives the 30 turned. One frame turns about 0.21 degrees, so the 0.5 margin
    // allows about two frames of slack.
    const float later = yawAfter(3 * 48);  // three more turns
    EXPECT_NEAR(first, 10, 0.5f);
    EXPECT_NEAR(later - first, 30, 0.5f);
}

}  // namespace
