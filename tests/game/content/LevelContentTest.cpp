// The shipped level templates: the houses they build, and the data that makes them playable.
#include <gtest/gtest.h>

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

constexpr float kPlaceTolerance = 1e-3f;

int PathLength(BlockMovement movement) {
    return static_cast<int>(movement) <= 7 ? 3 : 2;
}

struct LevelCase {
    const char* name;
    std::vector<BuildStructType> structures;  // in build order
};

const std::vector<LevelCase> kLevels = {
    {"templates/levels/Cottage", {BuildStructType::Room}},
    {"templates/levels/TwoStorey",
     {BuildStructType::Room, BuildStructType::Room, BuildStructType::Roof}},
    {"templates/levels/GarageTower",
     {BuildStructType::Garage, BuildStructType::Rounded, BuildStructType::Rounded,
      BuildStructType::Roof}},
};

class LevelContentTest : public ContentFixture {
protected:
    game::Level& LoadLevel(const char* name) {
        auto level = assets.Load<game::Level>(name);
        EXPECT_TRUE(level) << name << ": " << level.ErrorMessage();
        if (!level) throw std::runtime_error(level.ErrorMessage());
        return *level.Value().Get();
    }
};

TEST_F(LevelContentTest, EachLevelBuildsItsStructuresInOrder) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.name);
        game::Level& level = LoadLevel(c.name);
        std::vector<BuildStructType> types;
        for (const game::StructContainer& s : level.StructContainers()) {
            ASSERT_TRUE(s.BuildStruct);
            types.push_back(s.BuildStruct->BuildStructType());
            EXPECT_FALSE(s.BuildStruct->BlockContainers().empty());
        }
        EXPECT_EQ(types, c.structures);
        EXPECT_GT(level.Radius(), 0) << "a zero spacing gives paths of no length";
    }
}

TEST_F(LevelContentTest, TogetherTheLevelsUseEveryKindOfPathAndLanding) {
    std::set<BuildStructType> types;
    std::set<int> pathLengths;
    std::set<PerfectType> perfectTypes;
    for (const LevelCase& c : kLevels)
        for (game::StructContainer& s : LoadLevel(c.name).StructContainers()) {
            types.insert(s.BuildStruct->BuildStructType());
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers()) {
                ASSERT_TRUE(b.Block);
                pathLengths.insert(PathLength(b.Block->BlockMovement()));
                perfectTypes.insert(b.Block->PerfectType());
            }
        }
    EXPECT_GE(types.size(), 4u);
    EXPECT_EQ(pathLengths, (std::set<int>{2, 3}));
    for (PerfectType wanted :
         {PerfectType::Pivot, PerfectType::PivotWithoutZ, PerfectType::LastCenter})
        EXPECT_TRUE(perfectTypes.count(wanted))
            << "no block lands as perfect type " << static_cast<int>(wanted);
}

// A block's target is where its pivot ends up: it lies there in the template, and a block with
// no target of its own lands on the structure's last-floor point.
TEST_F(LevelContentTest, BlocksLieAtTheirTargets) {
    for (const LevelCase& c : kLevels) {
        game::Level& level = LoadLevel(c.name);
        for (game::StructContainer& s : level.StructContainers()) {
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers()) {
                SCOPED_TRACE(std::string(c.name) + " " + b.Block->Owner().Name());
                const engine::Vec3 placed = b.Block->GetTransform().Position();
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
                EXPECT_NEAR(placed.x, floor.x, kPlaceTolerance);
                EXPECT_NEAR(placed.z, floor.z, kPlaceTolerance);
            }
        }
    }
}

TEST_F(LevelContentTest, CraneAndCameraAlwaysHaveAFloorToCentreOn) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.name);
        game::Level& level = LoadLevel(c.name);
        auto& structures = level.StructContainers();
        ASSERT_FALSE(structures.empty());
        EXPECT_TRUE(structures.front().CentrizeAfterGettingStruct || level.CenterizePoint())
            << "the first block's path would centre on nothing";
        for (const game::StructContainer& s : structures)
            EXPECT_TRUE(s.CentrizeAfterGettingStruct || s.CentrizeAfterSetObject);
    }
}

TEST_F(LevelContentTest, EveryBlockCanBeCarriedShownAndThrown) {
    for (const LevelCase& c : kLevels) {
        for (game::StructContainer& s : LoadLevel(c.name).StructContainers()) {
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers()) {
                game::BuildBlock& block = *b.Block;
                engine::SceneObject& object = block.Owner();
                SCOPED_TRACE(std::string(c.name) + " " + object.Name());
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
