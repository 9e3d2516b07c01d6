// The crane: the swing-in, the walk, the throw, settling or the time limit, finishing structures,
// the win, automatic building and the reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CoreFixture.h"
#include "engine/core/Trace.h"
#include "game/interior/FurnitureData.h"
#include "game/interior/FurnituresController.h"

namespace {

using coretest::BlockRecipe;
using coretest::CoreFixture;
using coretest::FieldOf;
using game::Enums::GameStateType;
using M = game::Enums::BlockMovement;

class CraneTest : public CoreFixture {
protected:
    void MakeGround() {
        engine::SceneObject& ground = Make("Ground");
        ground.SetTag("Ground");
        // A box 1 high centred at -0.5 has its top at y = 0, the height on which the blocks of the
        // first structure are meant to rest.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({20, 1, 20});
    }
    void PlayLevel(std::vector<int> blocks, BlockRecipe recipe = {}) {
        BuildRig();
        UseLevels({&MakeLevelTemplate("Level", std::move(blocks), recipe)});
        Start();
        Play();
    }
    bool WaitUntilSwinging() {
        // 60 frames are one second, well beyond the swing-in of about 0.3 s.
        return RunUntil([this] { return crane->IsCanThrowBlock(); }, 60);
    }
    // Frames from now until a block other than `previous` hangs on the head.
    int FramesUntilNextBlock(game::BuildBlock* previous, int budget) {
        // The frame is run before the look, so the earliest answer is 1, and -1 means the budget
        // ran out. `previous` is only compared, never dereferenced, so that block may be destroyed
        // meanwhile. Frames with an empty head don't count as a new block.
        for (int frame = 1; frame <= budget; ++frame) {
            Frames(1);
            if (BlockOnHead() && BlockOnHead() != previous) return frame;
        }
        return -1;
    }
};

TEST_F(CraneTest, TapsDuringTheSwingInAreIgnoredAndTheFirstTapOfTheWalkThrows) {
    PlayLevel({2});
    game::BuildBlock* block = BlockOnHead();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetTransform().Parent(), head);
    // Play has run a single frame, so the crane is still swinging in and this throw must do
    // nothing.
    crane->ThrowBlock();
    EXPECT_FALSE(block->IsThrowedBlock());

    ASSERT_TRUE(WaitUntilSwinging());
    EXPECT_TRUE(block->IsMovementBlock());
    crane->ThrowBlock();
    EXPECT_TRUE(block->IsThrowedBlock());
    // The thrown block moves from the head to the level, so the crane no longer carries it along.
    EXPECT_EQ(block->GetTransform().Parent(), &CurrentLevel()->GetTransform());
    // The throw itself closes the gate, so a second tap can't throw again.
    EXPECT_FALSE(crane->IsCanThrowBlock());
}

TEST_F(CraneTest, BlocksThatNeverRestGetTheNextBlockAfterTheTimeLimit) {
    PlayLevel({2});  // no ground: the thrown block falls for ever
    ASSERT_TRUE(WaitUntilSwinging());
    game::BuildBlock* first = BlockOnHead();
    crane->ThrowBlock();
    const int frames = FramesUntilNextBlock(first, 400);
    // 0.1 s, then 4 s of the limit, then the fetch in the next frame tick.
    EXPECT_GE(frames, static_cast<int>((0.1f + 4.0f) * 60));
    // 4.1 s at 60 frames a second is about 246 frames. The 3 extra frames allow for timers that
    // run out part way through a frame.
    EXPECT_LE(frames, static_cast<int>((0.1f + 4.0f) * 60) + 3);
}

TEST_F(CraneTest, BlocksAtRestBringTheNextBlockEarlyAndCancelTheLimit) {
    MakeGround();
    // Three blocks leave one in reserve after the second, so a wrong extra fetch would have a
    // block to bring and would be noticed.
    PlayLevel({3});
    ASSERT_TRUE(WaitUntilSwinging());
    game::BuildBlock* first = BlockOnHead();
    crane->ThrowBlock();
    const int frames = FramesUntilNextBlock(first, 400);
    ASSERT_GT(frames, 0);
    // 240 frames lie below the roughly 246 that the time limit path takes, so only settling can
    // explain the fetch.
    EXPECT_LT(frames, 4 * 60) << "settled before the limit";
    game::BuildBlock* second = BlockOnHead();
    // The cancelled limit must not fetch a third block behind the player's back.
    Frames(5 * 60);
    // Five seconds are longer than the whole time limit, so a timer left over from the first throw
    // would have fired by now.
    EXPECT_EQ(BlockOnHead(), second);
    EXPECT_FALSE(second->IsThrowedBlock());
}

TEST_F(CraneTest, AReloadRightAfterAThrowDoesNotFetchASecondBlockOnTheNewLevel) {
    PlayLevel({3});
    ASSERT_TRUE(WaitUntilSwinging());
    crane->ThrowBlock();
    controller->ReloadLevel();  // within the 0.1 s before settling begins
    Frames(1);
    game::BuildBlock* first = BlockOnHead();
    ASSERT_NE(first, nullptr);
    // The old throw would have needed at most about 4.1 s to bring another block, so 5 s cover
    // anything it left pending.
    Frames(5 * 60);
    EXPECT_EQ(BlockOnHead(), first);
    // The template holds three blocks, but Blocks() lists those handed out so far, so a second
    // fetch would show here as 2.
    EXPECT_EQ(CurrentLevel()->Blocks().size(), 1u) << "only one block handed out";
}

TEST_F(CraneTest, AStructureWithoutBlocksIsSkipped) {
    MakeGround();
    BuildRig();
    cheats->SetIsAutoBuild(true);
    // The middle structure has no blocks. Nothing can land there to finish it, so the crane has to
    // pass from the first to the third by itself for the level to be won.
    UseLevels({&MakeLevelTemplate("Level", {1, 0, 1})});
    Start();
    Play();
    ASSERT_TRUE(RunUntil([this] { return State() == GameStateType::Win; }, 20 * 60));
    EXPECT_EQ(CurrentLevel()->Blocks().size(), 2u);
    EXPECT_EQ(CurrentLevel()->CountNotUsedBlocksOnLevel(), 0);
}

TEST_F(CraneTest, WalkVisitsThePathPointsBackAndForth) {
    struct Case {
        M movement;
        // Indices into MovementPath in the order the head reaches them. The walk sets out from
        // index 0, so with three points the first arrivals are 1, 2, 1, 0, and with two points 1,
        // 0, 1, 0.
        std::vector<int> visits;
    } cases[] = {
        {M::LeftToRight, {1, 2, 1, 0}},
        {M::LeftToCenter, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.movement));
        // Both cases share one rig. It starts with an empty level list, and each pass then sets
        // its own template and has ResetWorld generate it.
        if (!game) {
            BuildRig();
            Start();
        }
        UseLevels({&MakeLevelTemplate(std::string(engine::EnumToString(c.movement)), {1},
                                      {.movement = c.movement})});
        controller->ResetWorld();
        game->SetGameState(GameStateType::Gameplay);
        Frames(1);
        ASSERT_TRUE(WaitUntilSwinging());
        const std::vector<engine::Vec3> path = crane->MovementPath();
        std::vector<int> visited;
        // Stops as soon as enough visits are gathered; the 6 s are only a limit for a crane that
        // never gets there.
        for (int frame = 0; frame < 6 * 60 && visited.size() < c.visits.size(); ++frame) {
            Frames(1);
            // A visit counts when the head is practically on the point at the end of a frame. The
            // last recorded index is skipped, so a head that stays at a point for several frames
            // is noted once.
            for (size_t i = 0; i < path.size(); ++i)
                if (engine::Distance(head->Position(), path[i]) < 1e-3f &&
                    (visited.empty() || visited.back() != static_cast<int>(i)))
                    visited.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(visited, c.visits);
    }
}

TEST_F(CraneTest, TwoPointPathsAimTheArmAQuarterTowardsTheStart) {
    PlayLevel({1}, {.movement = M::RightToCenter});
    // 30 frames are half a second, enough to get past the swing-in.
    Frames(30);
    // Centre (0, 0.25, 0), spacing 1: start (1, 0.25, 0), so a quarter of the way is x = 0.25.
    EXPECT_NEAR(follow->Position().x, 0.25f, 1e-3f);
    EXPECT_NEAR(follow->Position().z, 0, 1e-3f);
}

TEST_F(CraneTest, AutoBuildThrowsFromThePathCentreRightAfterTheSwingIn) {
    BuildRig();
    // Set before Play, so that the very first block is already thrown automatically.
    cheats->SetIsAutoBuild(true);
    UseLevels({&MakeLevelTemplate("Level", {2})});
    Start();
    Play();
    game::BuildBlock* block = BlockOnHead();
    ASSERT_NE(block, nullptr);
    int frame = 0;
    // The bound of 120 frames ends the loop if the throw never comes; the checks below then fail
    // instead of the test hanging.
    while (!block->IsThrowedBlock() && frame < 120) {
        Frames(1);
        ++frame;
    }
    // 0.301 s of swing-in, then 0.11 s to the centre.
    EXPECT_GE(frame, static_cast<int>(0.411f * 60));
    // 0.411 * 60 is 24.66 and is cut to 24, so frames 24 to 27 pass.
    EXPECT_LE(frame, static_cast<int>(0.411f * 60) + 3);
    // Index 1 is the middle of the three points of LeftToRight, the recipe's default. The loop
    // stopped in the frame of the throw, so the block has had no time to fall.
    EXPECT_LT(engine::Distance(block->GetTransform().Position(), crane->MovementPath()[1]), 1e-3f);
}

TEST_F(CraneTest, LastBlockAtRestFinishesTheStructureAndWinsTheLevel) {
    MakeGround();
    BuildRig();
    cheats->SetIsAutoBuild(true);
    UseLevels({&MakeLevelTemplate("Level", {1, 1})});
    Start();
    Play();
    ASSERT_TRUE(RunUntil([this] { return State() == GameStateType::Win; }, 20 * 60));
    // One past the last index of two structures, which means both are finished.
    EXPECT_EQ(CurrentLevel()->IndexCurrentStruct(), 2);
    EXPECT_EQ(CurrentLevel()->CountNotUsedBlocksOnLevel(), 0);
}

TEST_F(CraneTest, FinishedStructuresAreFurnishedExceptRoofsAndShowTheirEnvironments) {
    MakeGround();
    BuildRig();
    cheats->SetIsAutoBuild(true);
    game::Level& source = MakeLevelTemplate("Level", {1, 1});
    engine::Transform& levelRoot = source.GetTransform();
    // A reference to the template's own list. The edits below must be made before Start, so that
    // the level generated from the template has them.
    auto& structs = source.StructContainers();
    // Only the second structure becomes a roof; the first keeps its default type, which the Room
    // furniture below fits.
    FieldOf<game::Enums::BuildStructType>(*structs[1].BuildStruct, "_buildStructType") =
        game::Enums::BuildStructType::Roof;
    for (auto& container : structs) {
        // Both structures get a room point, so a missing point can't be the reason why the roof
        // stays empty.
        engine::Transform& point = store.CreateObject("RoomPoint", &levelRoot).GetTransform();
        point.SetPosition({1, 0, 1});
        container.SpawnRoomsPoints.emplace_back(&point);
    }
    engine::SceneObject& environment = store.CreateObject("Garden", &levelRoot);
    structs[0].EnableEnvironments.emplace_back(
        &environment.AddComponent<game::FurnituresController>());
    auto set = [this](const char* name) {
        return engine::Ref<game::FurnituresController>(
            &store.CreateObject(name).AddComponent<game::FurnituresController>());
    };
    // Furniture is on offer for roofs too, so the missing "Attic" shows that roofs are skipped and
    // not that there was nothing to place.
    worldManager->FurnitureDatas() = {
        {"rooms", game::Enums::BuildStructType::Room, {set("Sofa")}},
        {"roofs", game::Enums::BuildStructType::Roof, {set("Attic")}}};
    UseLevels({&source});
    Start();
    Play();
    // The lookups go to the played level, not to the template in `store`.
    engine::Transform& level = CurrentLevel()->GetTransform();
    EXPECT_FALSE(level.Find("Garden")->Owner().ActiveSelf()) << "hidden at level start";
    ASSERT_TRUE(RunUntil([this] { return State() == GameStateType::Win; }, 20 * 60));
    engine::Transform* sofa = level.Find("Sofa");
    ASSERT_NE(sofa, nullptr);
    // The room point is at (1, 0, 1), and furniture is placed 0.1 above it.
    EXPECT_LT(engine::Distance(sofa->Position(), {1, 0.1f, 1}), 1e-4f);
    EXPECT_EQ(level.Find("Attic"), nullptr) << "roofs get no furniture";
    EXPECT_TRUE(level.Find("Garden")->Owner().ActiveSelf());
}

TEST_F(CraneTest, TraceHasALineForEveryGameEvent) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("core-trace-" + std::to_string(::getpid()) + ".jsonl");
    // Opened before the rig is built, since the TapToStart line is already written during Start.
    ASSERT_TRUE(world.Module<engine::Trace>().Open(file));
    MakeGround();
    BuildRig();
    cheats->SetIsAutoBuild(true);
    UseLevels({&MakeLevelTemplate("Level", {1})});
    Start();
    Play();
    ASSERT_TRUE(RunUntil([this] { return State() == GameStateType::Win; }, 20 * 60));
    std::stringstream text;
    // The trace is still open here, so the test also depends on lines reaching the file without a
    // close.
    text << std::ifstream(file).rdbuf();
    // Only the presence of each piece is checked, not the order or how often it appears.
    for (const char* line : {"\"state\":\"TapToStart\"", "\"state\":\"Gameplay\"",
                             "\"level_generated\"", "\"block_thrown\"", "\"block_landed\"",
                             "\"rating\":", "\"structure_finished\"", "\"state\":\"Win\""})
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in\n" << text.str();
    std::filesystem::remove(file);
}

TEST_F(CraneTest, ResetDestroysTheBlockOnTheHeadAndHangsTheHeadUnderTheRope) {
    PlayLevel({2});
    ASSERT_TRUE(WaitUntilSwinging());
    // A Ref and not a raw pointer, because it turns false once its object is destroyed, which is
    // what the check below reads.
    engine::Ref<game::BuildBlock> block = BlockOnHead();
    crane->ResetCrane();
    EXPECT_FALSE(block) << "destroyed at once";
    EXPECT_EQ(BlockOnHead(), nullptr);
    EXPECT_EQ(crane->CurrentStructContainer(), nullptr);
    const engine::Vec3 expected = ropeStart->Position() - engine::Vec3(0, kHang, 0);
    EXPECT_LT(engine::Distance(head->Position(), expected), 1e-4f);
    Frames(60);
    EXPECT_LT(engine::Distance(head->Position(), expected), 1e-4f) << "no tween moves it on";
    // The head hangs with its up axis along the rope and its forward axis to world right.
    EXPECT_LT(engine::Distance(head->Up(), {0, 1, 0}), 1e-4f);
    EXPECT_LT(engine::Distance(head->Forward(), {1, 0, 0}), 1e-4f);
}

TEST_F(CraneTest, ArmTurnsToTheFollowingPointAndSlidesOutJustFarEnough) {
    // The scene is never started, so the arm moves only through the direct calls to
    // UpdateCraneArrow.
    BuildRig();
    engine::Transform& craneRoot = crane->GetTransform();
    // A scale other than 1 makes world lengths and local positions differ, so a forgotten division
    // would show.
    craneRoot.SetLocalScale({2, 2, 2});
    engine::Transform& root = Make("ArmRoot", &craneRoot).GetTransform();
    engine::Transform& first = Make("Arm0", &root).GetTransform();
    engine::Transform& second = Make("Arm1", &first).GetTransform();
    engine::Transform& third = Make("Arm2", &second).GetTransform();
    auto& sections = FieldOf<std::vector<game::CraneArrowContainer>>(*crane, "_arrowSections");
    // Section lengths of 1, 2 and 2. At a distance of 4 the first covers 1, the second slides out
    // its full 2 and the third the remaining 1. At the crane's scale of 2 these become local z
    // values of 1 and 0.5.
    sections = {{&first, 1}, {&second, 2}, {&third, 2}};
    FieldOf<engine::Ref<engine::Transform>>(*crane, "_rootArrow") = &root;
    FieldOf<float>(*crane, "_sizeUpperArrow") = 0;
    follow->SetParent(nullptr);
    follow->SetPosition({4, 0, 0});  // 4 from the first section: 1 of its own, then 2 and 1
    crane->UpdateCraneArrow();
    EXPECT_NEAR(root.EulerAngles().y, 90, 1e-3f) << "turned towards +x";
    EXPECT_NEAR(second.LocalPosition().z, 2 / 2.0f, 1e-4f) << "divided by the crane's scale";
    EXPECT_NEAR(third.LocalPosition().z, 1 / 2.0f, 1e-4f);

    follow->SetPosition({0.5f, 0, 0});  // within the first section: the others slide in
    crane->UpdateCraneArrow();
    // The target at 0.5 is nearer than the first section's length of 1. The remainder would be
    // negative, so it has to stop at exactly 0 and not push the sections backwards.
    EXPECT_EQ(second.LocalPosition().z, 0);
    EXPECT_EQ(third.LocalPosition().z, 0);
}

}  // namespace
