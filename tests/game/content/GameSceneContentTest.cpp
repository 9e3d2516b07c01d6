// The Game scene: every controller wired, the levels listed, the scenery able to restyle every
// block, and the screens the state machine switches between.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "ContentFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "framework/ui/UIController.h"
#include "game/core/BlockContainer.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/core/MovementBlockData.h"
#include "game/core/StructContainer.h"
#include "game/core/WorldManager.h"
#include "game/interior/BackgroundController.h"
#include "game/interior/BackgroundType.h"
#include "game/interior/EnvironmentElement.h"
#include "game/interior/FurnitureData.h"
#include "game/interior/FurnituresController.h"
#include "game/interior/Sky.h"
#include "game/services/AdManager.h"

namespace gamecontent {
namespace {

// Read once the test run has started: the shipped assets' folder is known then.
const std::vector<std::string>& PlayOrder() {
    // A function-local static is filled on the first call and kept for the whole process, so
    // Game.json is parsed once however many tests ask for the order.
    static const std::vector<std::string> levels = LevelsInPlayOrder();
    return levels;
}

// Builds a fresh Game scene for each test. The tests look up components in it by object path and
// load the level templates through the same asset database, so an asset reached from the scene and
// from a template can be compared by address.
class GameSceneContentTest : public ContentFixture {
protected:
    // The folder is a static inside Root(), so it is created for the first test that needs it,
    // shared by the later ones and removed when the process exits. Its scenes/Game.json links to
    // the generated scene, which is what BuildScene("Game") then reads.
    GameSceneContentTest() : ContentFixture(AssetsWithGeneratedScene::Root()) {}

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use scene
        // without checking it.
        auto built = assets.BuildScene("Game");
        ASSERT_TRUE(built) << built.ErrorMessage();
        scene = std::move(built).Value();
    }

    // Returns a reference, so the ASSERT macros, which need a void function, cannot be used here.
    // It throws instead: GoogleTest reports the exception as a failure of the running test, and
    // the message tells a missing object from a missing component.
    template <class T>
    T& Find(const char* path) {
        engine::SceneObject* object = scene->Find(path);
        if (!object) throw std::runtime_error(std::string("no object ") + path);
        T* component = object->GetComponent<T>();
        if (!component) throw std::runtime_error(std::string(path) + " has no such component");
        return *component;
    }

    // Destroyed before the base fixture's members, so the scene's objects go while the world and
    // the assets they came from still exist.
    std::unique_ptr<engine::Scene> scene;
};

// The EXPECT checks carry on after a failure, so one run names every missing link.
// GameplayController is checked again with ASSERT because the line after it dereferences the
// pointer.
TEST_F(GameSceneContentTest, GameManagerReachesEveryController) {
    auto& manager = Find<game::GameManager>("GameManager");
    EXPECT_NE(manager.GameplayController(), nullptr);
    EXPECT_NE(manager.WorldManager(), nullptr);
    EXPECT_NE(manager.ProgressBar(), nullptr);
    EXPECT_NE(manager.BlocksQueue(), nullptr);
    EXPECT_NE(manager.CheatManager(), nullptr);
    EXPECT_NE(manager.BackgroundController(), nullptr);
    EXPECT_NE(manager.AdManager(), nullptr);
    EXPECT_FALSE(manager.IsTest()) << "players get no test buttons";
    ASSERT_NE(manager.GameplayController(), nullptr);
    EXPECT_NE(manager.GameplayController()->Crane(), nullptr);
}

TEST_F(GameSceneContentTest, WorldManagerPlaysTheLevelsInOrderWithSaneRatings) {
    auto& world = Find<game::WorldManager>("WorldManager");
    ASSERT_FALSE(PlayOrder().empty());
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(world.Levels().size(), PlayOrder().size());
    for (size_t i = 0; i < PlayOrder().size(); ++i) {
        auto level = assets.Load<game::Level>(PlayOrder()[i]);
        ASSERT_TRUE(level) << level.ErrorMessage();
        auto listed = world.Levels()[i].Load(&assets);
        ASSERT_TRUE(listed) << listed.ErrorMessage();
        // Compares addresses, not contents: the scene's reference and the name at the same place
        // in the play order must resolve to the same Level object. Two levels swapped in the scene
        // would fail here even if they held equal data.
        EXPECT_EQ(listed.Value().Get(), level.Value().Get()) << "level " << i;
    }
    EXPECT_GT(world.perfectDistance, 0);
    // Together with the check above this gives 0 < perfectDistance < goodDistance. Equal distances
    // fail too, since they would leave no landing that is good but not perfect.
    EXPECT_LT(world.perfectDistance, world.goodDistance);
}

// Works from the levels back to the catalogue: it gathers the types of the structures that have
// room points, then requires a furniture entry with loadable sets for each of those types. A type
// that several levels use is checked once, because the set drops duplicates.
TEST_F(GameSceneContentTest, EveryFurnishedStructureTypeHasFurniture) {
    auto& world = Find<game::WorldManager>("WorldManager");
    std::set<game::Enums::BuildStructType> furnished;
    for (const std::string& name : PlayOrder())
        for (game::StructContainer& s : assets.Load<game::Level>(name).Value()->StructContainers())
            if (!s.SpawnRoomsPoints.empty()) furnished.insert(s.BuildStruct->BuildStructType());
    EXPECT_FALSE(furnished.count(game::Enums::BuildStructType::Roof)) << "roofs get no furniture";
    EXPECT_EQ(furnished.size(), 8u) << "every other structure type is furnished";
    // The catalogue answers with the first entry of a type: that one must hold furniture sets.
    for (auto type : furnished) {
        const game::FurnitureData* entry = nullptr;
        // The !entry condition keeps the first match, so a later entry of the same type cannot
        // make up for a first one with too few sets.
        for (const game::FurnitureData& d : world.FurnitureDatas())
            if (d.BuildStructType == type && !entry) entry = &d;
        ASSERT_NE(entry, nullptr) << "structure type " << static_cast<int>(type)
                                  << " has room points but no furniture";
        EXPECT_GE(entry->FurnituresControllers.size(), 3u) << entry->Name;
        for (const auto& set : entry->FurnituresControllers) {
            // Loads each set by the name its reference carries, so a reference to an asset that is
            // not there shows up here with the load error.
            auto loaded = assets.Load<game::FurnituresController>(set.Name());
            EXPECT_TRUE(loaded) << entry->Name << ": " << loaded.ErrorMessage();
        }
    }
}

TEST_F(GameSceneContentTest, CraneCanWalkPathsOfTwoAndThreePoints) {
    // The field is read by name through reflection, so renaming it or changing its element type
    // makes this null and fails the ASSERT below. The pointer leads into the crane itself and is
    // valid as long as the scene is.
    auto* datas = FieldValue<std::vector<game::MovementBlockData>>(Find<game::Crane>("Crane"),
                                                                   "_movementBlockDatas");
    ASSERT_NE(datas, nullptr);
    // These are the two lengths that PathLength in the level tests gives for block movements. For
    // each the first entry with that CountPathPoint is taken, and it needs one delay per point:
    // the entry for 3 points must have exactly 3 DelayWaitSteps.
    for (int points : {2, 3}) {
        const game::MovementBlockData* found = nullptr;
        for (const auto& d : *datas)
            if (d.CountPathPoint == points && !found) found = &d;
        ASSERT_NE(found, nullptr) << "no timing for paths of " << points;
        EXPECT_GT(found->DurationMovement, 0);
        EXPECT_FALSE(found->MovementCurves.empty());
        EXPECT_EQ(found->DelayWaitSteps.size(), static_cast<size_t>(points));
    }
}

// Each background restyles the blocks through their shared materials: a block material that no
// background names would look the same in every scenery.
TEST_F(GameSceneContentTest, EveryBackgroundRestylesEveryBlockMaterial) {
    auto& controller = Find<game::BackgroundController>("BackgroundController");
    ASSERT_GE(controller.Backgrounds().size(), 2u);
    // Materials are compared by address, so a background has to name the very material a block
    // uses; a look-alike copy does not count.
    std::set<const engine::Material*> blockMaterials;
    for (const std::string& name : PlayOrder())
        for (game::StructContainer& s : assets.Load<game::Level>(name).Value()->StructContainers())
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers()) {
                std::vector<engine::MeshRenderer*> renderers;
                b.Block->Owner().GetComponentsInChildren(renderers, true);
                for (const auto* r : renderers)
                    for (const auto& m : r->SharedMaterials()) blockMaterials.insert(m.Get());
            }
    // With no materials gathered, the loop at the end would check nothing and the test would pass
    // without proving anything.
    ASSERT_FALSE(blockMaterials.empty());
    for (const game::BackgroundData& background : controller.Backgrounds()) {
        SCOPED_TRACE(background.Name);
        EXPECT_FALSE(background.BackgroundObjects.empty());
        for (const auto& object : background.BackgroundObjects) EXPECT_TRUE(object);
        // A material counts as restyled when either a colour container or a texture container of
        // this background names it. The set is rebuilt for each background, so one scenery cannot
        // cover for another.
        std::set<const engine::Material*> named;
        for (const auto& c : background.ColorAndMaterialContainers())
            for (const auto& m : c.Materials) named.insert(m.Get());
        for (const auto& c : background.TextureAndMaterialContainers) {
            EXPECT_TRUE(c.Texture) << c.Name;
            for (const auto& m : c.Materials) named.insert(m.Get());
        }
        for (const engine::Material* m : blockMaterials)
            EXPECT_TRUE(named.count(m)) << "material '" << m->Name() << "' keeps its look";
    }
}

// Every scenery theme is shipped, in the order of its type, each with its sky, its ground and
// distant scenery that follows the camera.
TEST_F(GameSceneContentTest, EverySceneryHasItsSkyGroundAndDistantScenery) {
    auto& controller = Find<game::BackgroundController>("BackgroundController");
    ASSERT_EQ(controller.Backgrounds().size(), 7u);
    for (size_t i = 0; i < controller.Backgrounds().size(); ++i) {
        const game::BackgroundData& background = controller.Backgrounds()[i];
        SCOPED_TRACE(background.Name);
        // The position in the list is cast to BackgroundType, so the order of the scene's
        // backgrounds has to follow the enum's values. Inserting a theme in the middle of only one
        // of them shifts every later name and fails here.
        EXPECT_EQ(background.Name, engine::EnumToString(static_cast<game::BackgroundType>(i)));
        // Exactly one root object is expected, and the ASSERT also protects the call to front()
        // below.
        ASSERT_EQ(background.BackgroundObjects.size(), 1u);
        engine::SceneObject& root = *background.BackgroundObjects.front();
        std::vector<game::Sky*> skies;
        root.GetComponentsInChildren(skies, true);
        EXPECT_EQ(skies.size(), 1u);
        std::vector<game::EnvironmentElement*> distant;
        root.GetComponentsInChildren(distant, true);
        EXPECT_GE(distant.size(), 1u);
        EXPECT_NE(root.GetTransform().Find("GroundVisual"), nullptr);
        std::vector<engine::MeshRenderer*> renderers;
        root.GetComponentsInChildren(renderers, true);
        EXPECT_GE(renderers.size(), 10u) << "a bare scenery";
        EXPECT_FALSE(background.TextureAndMaterialContainers.empty());
    }
}

// The queue shows a block's icon for the persisted background: one per background, in order.
TEST_F(GameSceneContentTest, EveryBlockHasAnIconPerBackground) {
    const size_t backgrounds =
        Find<game::BackgroundController>("BackgroundController").Backgrounds().size();
    for (const std::string& name : PlayOrder())
        for (game::StructContainer& s : assets.Load<game::Level>(name).Value()->StructContainers())
            for (const game::BlockContainer& b : s.BuildStruct->BlockContainers()) {
                const auto* icons =
                    FieldValue<std::vector<engine::Ref<engine::Sprite>>>(*b.Block, "_blockIcons");
                ASSERT_NE(icons, nullptr);
                // The count must match exactly, so adding a background to the scene also means
                // adding an icon to every block: with the seven sceneries each block carries
                // seven.
                EXPECT_EQ(icons->size(), backgrounds) << name << " " << b.Block->Owner().Name();
            }
}

TEST_F(GameSceneContentTest, ScreensCoverEveryPageWithRatingAndTutorial) {
    auto& pages = Find<dravent::UIController>("UI");
    std::set<game::PageType> types;
    for (const auto& page : pages.PageList()) {
        ASSERT_TRUE(page);
        types.insert(page->PageType());
    }
    // The whole set is compared, so a missing page type and an unexpected extra one both fail.
    EXPECT_EQ(types, (std::set<game::PageType>{game::PageType::Gameplay, game::PageType::Win,
                                               game::PageType::Lose, game::PageType::TapToStart}));
    // The set drops duplicates and the list does not: two Win pages would make five pages against
    // four types.
    EXPECT_EQ(pages.PageList().size(), types.size()) << "one page per type";
    EXPECT_TRUE(pages.uiRatePage);
    EXPECT_TRUE(pages.tutorialPanel);
}

TEST_F(GameSceneContentTest, InterstitialsWaitAtLeastHalfAMinute) {
    EXPECT_GE(Find<game::AdManager>("AdManager").InterstitialDelay(), 30);
}

TEST_F(GameSceneContentTest, GroundIsTaggedAndSolid) {
    engine::SceneObject* ground = scene->Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->CompareTag("Ground"));
    std::vector<engine::Collider*> colliders;
    ground->GetComponentsInChildren(colliders, true);
    EXPECT_FALSE(colliders.empty());
}

}  // namespace
}  // namespace gamecontent
