// The shipped level templates: the houses they build, and the data that makes them playable.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ContentFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Sprite.h"
#include "game/core/BlockContainer.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/Level.h"
#include "game/core/StructContainer.h"

namespace gamecontent {
namespace {

using game::Enums::BlockMovement;
using game::Enums::BuildStructType;
using game::Enums::PerfectType;

// Block positions are floats worked out through transforms, so they are compared with a small
// slack: a gap of 0.0005 passes and one of 0.002 fails.
constexpr float kPlaceTolerance = 1e-3f;

// Relies on the numeric order of BlockMovement: value 7 still gives three points and value 8 gives
// two. A movement inserted among the first eight would shift the others across that border.
int PathLength(BlockMovement movement) {
    return static_cast<int>(movement) <= 7 ? 3 : 2;
}

// Reads the play order before each test and stops there if it is empty, since the loops over
// levels would otherwise pass without checking anything.
class LevelContentTest : public ContentFixture {
protected:
    void SetUp() override {
        levels = LevelsInPlayOrder();
        ASSERT_FALSE(levels.empty()) << "the generated scene lists no levels";
    }
    // EXPECT records the failure with the level's name, and the throw then ends the test, because
    // a function that returns a reference cannot use ASSERT. The reference outlives the local load
    // result, so it counts on the asset database keeping the template loaded.
    game::Level& LoadLevel(const std::string& name) {
        auto level = assets.Load<game::Level>(name);
        EXPECT_TRUE(level) << name << ": " << level.ErrorMessage();
        if (!level) throw std::runtime_error(level.ErrorMessage());
        return *level.Value().Get();
    }
    // Dereferences each BuildStruct unchecked; EachLevelHasStructuresWithBlocksAndSwings is the
    // test that reports an unset one.
    static size_t BlockCount(game::Level& level) {
        size_t blocks = 0;
        for (game::StructContainer& s : level.StructContainers())
            blocks += s.BuildStruct->BlockContainers().size();
        return blocks;
    }

    std::vector<std::string> levels;
};

// Both lists are sorted, and ShippedNames gives each file once, so a single comparison catches
// three mistakes: a template no one plays, a level without a file, and a level listed twice.
// Playing A, A, B against the files A and B fails on the repeat.
TEST_F(LevelContentTest, EveryShippedTemplateIsPlayedOnce) {
    std::vector<std::string> played = levels;
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, ShippedNames("templates/levels", ".json"));
    EXPECT_GE(levels.size(), 24u);
}

TEST_F(LevelContentTest, EachLevelHasStructuresWithBlocksAndSwings) {
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        game::Level& level = LoadLevel(name);
        ASSERT_FALSE(level.StructContainers().empty());
        for (const game::StructContainer& s : level.StructContainers()) {
            ASSERT_TRUE(s.BuildStruct);
            EXPECT_FALSE(s.BuildStruct->BlockContainers().empty());
        }
        EXPECT_GT(level.Radius(), 0) << "a zero spacing gives paths of no length";
    }
}

// The first house already has a roof; the first levels teach with few blocks and gentle swings;
// from there the houses grow and the swings widen, up to a house of 40 blocks and more.
TEST_F(LevelContentTest, LevelsGrowInChallenge) {
    game::Level& first = LoadLevel(levels.front());
    std::set<BuildStructType> firstTypes;
    for (game::StructContainer& s : first.StructContainers())
        firstTypes.insert(s.BuildStruct->BuildStructType());
    // The first house must use exactly these two types; a third kind of structure fails as surely
    // as a missing roof.
    EXPECT_EQ(firstTypes, (std::set<BuildStructType>{BuildStructType::Room, BuildStructType::Roof}));
    float radius = 0;
    size_t largest = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        game::Level& level = LoadLevel(levels[i]);
        const size_t blocks = BlockCount(level);
        // Applies to the first three levels, indexes 0 to 2.
        if (i < 3) {
            EXPECT_LE(blocks, 10u);
            EXPECT_LE(level.Radius(), 1.0f);
        }
        // Each radius is held against the level before it, starting from 0. Equal neighbours are
        // fine: 1.0, 1.0, 1.5 passes, while 1.5 followed by 1.2 fails at the second.
        EXPECT_GE(level.Radius(), radius) << "swings never narrow again";
        radius = level.Radius();
        largest = std::max(largest, blocks);
    }
    EXPECT_GE(largest, 40u);
    EXPECT_GE(BlockCount(LoadLevel(levels.back())), 40u) << "the career ends on its biggest house";
}

// Pools what all the levels use and checks the totals once at the end, so no single level has to
// show everything. The expected counts are written out by hand: a level that uses a newly added
// type or movement raises the total and fails until the number here is updated.
TEST_F(LevelContentTest, TogetherTheLevelsUseEveryKindOfStructurePathAndLanding) {
    std::set<BuildStructType> types;
    std::set<BlockMovement> movements;
    std::set<int> pathLengths;
    std::set<PerfectType> perfectTypes;
    bool recentresOnABlock = false, keepsTheCamera = false;
    for (const std::string& name : levels)
        for (game::StructContainer& s : LoadLevel(name).StructContainers()) {
            types.insert(s.BuildStruct->BuildStructType());
            // The flag stays true once one structure has set it, so a single example among all the
            // levels is enough. The camera flag works the same way.
            recentresOnABlock = recentresOnABlock || s.CentrizeAfterSetObject;
            keepsTheCamera = keepsTheCamera || !s.IsNeedMoveCamera;
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers()) {
                ASSERT_TRUE(b.Block);
                movements.insert(b.Block->BlockMovement());
                pathLengths.insert(PathLength(b.Block->BlockMovement()));
                perfectTypes.insert(b.Block->PerfectType());
            }
        }
    EXPECT_EQ(types.size(), 9u);
    EXPECT_EQ(movements.size(), 16u);
    EXPECT_EQ(pathLengths, (std::set<int>{2, 3}));
    EXPECT_EQ(perfectTypes.size(), 4u) << "Nan, Pivot, LastCenter and PivotWithoutZ";
    EXPECT_TRUE(recentresOnABlock) << "no structure re-centres after one of its blocks";
    EXPECT_TRUE(keepsTheCamera) << "every structure moves the camera";
}

// A block marked to re-centre the level becomes the last floor when it lands: it must be one
// of its structure's blocks, and the blocks after it stand on it.
TEST_F(LevelContentTest, RecentringBlocksBelongToTheirStructure) {
    for (const std::string& name : levels)
        for (game::StructContainer& s : LoadLevel(name).StructContainers()) {
            // Re-centring on a block is optional, so structures without it have nothing to check
            // here.
            if (!s.CentrizeAfterSetObject) continue;
            SCOPED_TRACE(name + " " + s.BuildStruct->Owner().Name());
            bool found = false;
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers())
                found = found || &b.Block->GetTransform() == s.CentrizeAfterSetObject.Get();
            EXPECT_TRUE(found);
            EXPECT_TRUE(s.IsNeedMoveCamera) << "the crane must rise for the storey above it";
        }
}

// A block's target is where its pivot ends up: it lies there in the template, and a block with
// no target of its own lands on the structure's last-floor point.
TEST_F(LevelContentTest, BlocksLieAtTheirTargets) {
    for (const std::string& name : levels) {
        game::Level& level = LoadLevel(name);
        for (game::StructContainer& s : level.StructContainers()) {
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers()) {
                SCOPED_TRACE(name + " " + b.Block->Owner().Name());
                const engine::Vec3 placed = b.Block->GetTransform().Position();
                // A block with its own target is compared in all three axes and is then done. The
                // code below the continue handles only blocks without one.
                if (b.CraneArrowCenter) {
                    EXPECT_NE(b.Block->PerfectType(), PerfectType::LastCenter);
                    EXPECT_LT(engine::Distance(placed, b.CraneArrowCenter->Position()),
                              kPlaceTolerance);
                    continue;
                }
                // Pivot kinds snap onto their own point; only the last-floor kind may lack one.
                ASSERT_EQ(b.Block->PerfectType(), PerfectType::LastCenter);
                ASSERT_TRUE(s.CentrizeAfterGettingStruct);
                const engine::Vec3 floor = s.CentrizeAfterGettingStruct->Position();
                // Only x and z are compared: the floor point fixes where the block stands, while
                // its height depends on what lies beneath it.
                EXPECT_NEAR(placed.x, floor.x, kPlaceTolerance);
                EXPECT_NEAR(placed.z, floor.z, kPlaceTolerance);
            }
        }
    }
}

// The first structure may centre on its own point or on the level's CenterizePoint. The loop
// afterwards covers every structure, the first included, and there the level's point does not
// count: each must give a floor of its own, either a fixed point or one of its blocks.
TEST_F(LevelContentTest, CraneAndCameraAlwaysHaveAFloorToCentreOn) {
    for (const std::string& name : levels) {
        SCOPED_TRACE(name);
        game::Level& level = LoadLevel(name);
        auto& structures = level.StructContainers();
        // Calling front() on an empty list is undefined, so this has to stop the test first.
        ASSERT_FALSE(structures.empty());
        EXPECT_TRUE(structures.front().CentrizeAfterGettingStruct || level.CenterizePoint())
            << "the first block's path would centre on nothing";
        for (const game::StructContainer& s : structures)
            EXPECT_TRUE(s.CentrizeAfterGettingStruct || s.CentrizeAfterSetObject);
    }
}

// Checks each block template for the parts the game needs to handle it. Missing pieces are mostly
// recorded with EXPECT, so one run lists them for many blocks; ASSERT is kept for pointers that
// are dereferenced next, and it ends the whole test at that block.
TEST_F(LevelContentTest, EveryBlockCanBeCarriedShownAndThrown) {
    for (const std::string& name : levels) {
        for (game::StructContainer& s : LoadLevel(name).StructContainers()) {
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers()) {
                game::BuildBlock& block = *b.Block;
                engine::SceneObject& object = block.Owner();
                SCOPED_TRACE(name + " " + object.Name());
                EXPECT_TRUE(object.CompareTag("BuildBlock"));
                const auto* body = object.GetComponent<engine::Rigidbody>();
                ASSERT_NE(body, nullptr);
                // Kinematic in store, so nothing falls before the level hides its structures.
                EXPECT_TRUE(body->IsKinematic());
                std::vector<engine::Collider*> colliders;
                object.GetComponentsInChildren(colliders, true);
                EXPECT_FALSE(colliders.empty());
                std::vector<engine::MeshRenderer*> renderers;
                object.GetComponentsInChildren(renderers, true);
                EXPECT_FALSE(renderers.empty());
                EXPECT_NE(block.Holder(), nullptr);
                // The icons and projectors are read through reflection by field name and exact
                // element type. A null pointer means that the field was renamed or retyped, which
                // is a different failure from an empty list.
                const auto* icons =
                    FieldValue<std::vector<engine::Ref<engine::Sprite>>>(block, "_blockIcons");
                ASSERT_NE(icons, nullptr);
                EXPECT_FALSE(icons->empty());
                for (const auto& icon : *icons) EXPECT_TRUE(icon);
                const auto* projectors = FieldValue<std::vector<engine::Ref<engine::Projector>>>(
                    block, "_hitPointProjectors");
                ASSERT_NE(projectors, nullptr);
                EXPECT_FALSE(projectors->empty());
            }
        }
    }
}

}  // namespace
}  // namespace gamecontent
