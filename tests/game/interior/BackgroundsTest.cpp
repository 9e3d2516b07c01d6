// Backgrounds and sky: cycling by won levels through the persisted values, block looks, and the
// sky and distant scenery following the camera.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedAssets.h"
#include "engine/app/Application.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"
#include "game/core/CoreFixture.h"
#include "game/interior/BackgroundController.h"
#include "game/interior/EnvironmentElement.h"
#include "game/interior/Sky.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;
using game::BackgroundController;
using game::BackgroundData;

// One run of the game as far as the scenery goes: a store in `dataDir` (in memory when empty),
// the data service, and a background controller with `count` backgrounds of one object each.
struct SceneryRun {
    // Order matters here: the log listener is added first, so that warnings from the modules and
    // objects set up below are collected too, and the data service and the controller come after
    // the store and the application.
    explicit SceneryRun(int count, int every = 5, const std::filesystem::path& dataDir = {}) {
        world.Log().SetStderrLevel(engine::LogType::Exception);
        // Keeps the warnings and errors in the order they came, because tests check their number
        // and read them by position. The listener captures `this`, so a run must stay where it was
        // built.
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type != engine::LogType::Info) problems.push_back(m.text);
        });
        // An in-memory store starts without the values of other runs. With a directory, the folder
        // is set before the store is added, and a later run on the same folder finds what this one
        // saved.
        if (dataDir.empty()) {
            world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
        } else {
            world.SetDataDir(dataDir);
            world.AddModule<engine::Prefs>();
        }
        engine::AppOptions options;
        options.assetsDir = interiortest::ShippedAssets();
        world.AddModule<engine::Application>(options);
        world.CreateObject("DataManager").AddComponent<dravent::DataManager>();
        // A count of 0 is allowed and gives an empty list; a test that brings its own backgrounds
        // starts that way.
        std::vector<BackgroundData> backgrounds(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            BackgroundData& b = backgrounds[static_cast<size_t>(i)];
            b.Name = "B" + std::to_string(i);
            // Object i belongs to background i. Shown() relies on this shared order when it
            // compares the active object's position with that of the current background.
            objects.emplace_back(&world.CreateObject("Scenery" + std::to_string(i)));
            b.BackgroundObjects.push_back(objects.back());
        }
        controller = &world.CreateObject("Backgrounds").AddComponent<BackgroundController>();
        controller->SetBackgrounds(std::move(backgrounds));
        controller->SetChangeBackgroundEvery(every);
    }

    // Goes through the global instance and not through this run's world, so runs that use it must
    // follow one another, as the restart test does with its scopes.
    game::DataContainer& Data() { return dravent::DataManager::Instance()->DataContainer(); }
    void Wins(int count) {
        for (int i = 0; i < count; ++i) controller->LevelPassed();
    }
    // The list position shown, checked against which objects are active: -1 when none.
    int Shown() const {
        const BackgroundData* current = controller->CurrentBackgroundData();
        int active = -1;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->ActiveSelf()) {
                EXPECT_EQ(active, -1) << "two backgrounds are shown";
                active = static_cast<int>(i);
            }
        // The current background points into the controller's own list, so subtracting the list's
        // start gives its position. With nothing current and nothing active both sides are -1 and
        // agree.
        const int index =
            current ? static_cast<int>(current - controller->Backgrounds().data()) : -1;
        EXPECT_EQ(index, active) << "the current background is not the one shown";
        return index;
    }

    engine::World world;
    std::vector<engine::Ref<engine::SceneObject>> objects;
    BackgroundController* controller = nullptr;
    std::vector<std::string> problems;
};

// `shown` is the list position expected after the wins, and `counter` the wins counted since the
// last change: 7 wins at 5 per change give position 1 and counter 2.
struct CycleCase {
    int backgrounds;
    int every;
    int wins;
    int shown;
    int counter;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CycleCase; without it a failing case would be printed as raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.wins << " wins, " << c.backgrounds << " backgrounds every " << c.every;
}

class BackgroundCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(BackgroundCycle, MovesOnEveryFewWonLevelsAndWrapsAround) {
    const CycleCase& c = GetParam();
    SceneryRun run(c.backgrounds, c.every);
    run.controller->LoadCurrentBackground();
    ASSERT_EQ(run.Shown(), 0);
    run.Wins(c.wins);
    EXPECT_EQ(run.Shown(), c.shown);
    EXPECT_EQ(run.Data().CounterForChaneBackground(), c.counter);
    // The stored index keeps growing and is not wrapped; the wrap happens on choosing. With 3
    // backgrounds, 15 wins at 5 per change store 3 while position 0 is shown.
    EXPECT_EQ(run.Data().BackgroundIndex(), c.wins / c.every);
    // The streamed part is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(run.problems.empty()) << run.problems.front();
}

// In order: one win short of a change, exactly on it, two past it, a second change, the wrap back
// to the first, and a change with each win over two backgrounds.
INSTANTIATE_TEST_SUITE_P(Cases, BackgroundCycle,
                         ::testing::Values(CycleCase{3, 5, 4, 0, 4}, CycleCase{3, 5, 5, 1, 0},
                                           CycleCase{3, 5, 7, 1, 2}, CycleCase{3, 5, 10, 2, 0},
                                           CycleCase{3, 5, 15, 0, 0}, CycleCase{2, 1, 3, 1, 0}));

TEST(Backgrounds, TheCountOfWonLevelsSurvivesARestart) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cranehouse-scenery-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left; stored wins would shift the
    // counts below.
    std::filesystem::remove_all(dir);
    {
        // Each run lives in its own block, so its world is destroyed before the next one opens the
        // same folder. That is what stands for a restart.
        SceneryRun first(3, 5, dir);
        first.controller->LoadCurrentBackground();
        first.Wins(2);
        EXPECT_EQ(first.Shown(), 0);
    }
    {
        SceneryRun second(3, 5, dir);
        second.controller->LoadCurrentBackground();
        EXPECT_EQ(second.Data().CounterForChaneBackground(), 2);
        // Two wins from the first run and three here reach the five needed. Had the count
        // restarted at 0, position 0 would still be shown.
        second.Wins(3);
        EXPECT_EQ(second.Shown(), 1);
    }
    {
        SceneryRun third(3, 5, dir);
        third.controller->LoadCurrentBackground();
        EXPECT_EQ(third.Shown(), 1) << "the background chosen is kept too";
    }
    std::filesystem::remove_all(dir);
}

struct StoredCase {
    int stored;
    int shown;
};

class StoredIndex : public ::testing::TestWithParam<StoredCase> {};

// The remainder must not be negative: in C++ -4 % 3 is -1, but position 2 is expected. INT_MAX
// gives 1, and the step to the next background must reach 2 although adding 1 to the stored value
// would overflow an int.
TEST_P(StoredIndex, SelectsTheBackgroundModuloTheirNumberEvenWhenCorrupt) {
    SceneryRun run(3);
    run.Data().SetBackgroundIndex(GetParam().stored);
    run.controller->LoadCurrentBackground();
    EXPECT_EQ(run.Shown(), GetParam().shown);
    run.controller->NextBackground();
    EXPECT_EQ(run.Shown(), (GetParam().shown + 1) % 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredIndex,
                         ::testing::Values(StoredCase{0, 0}, StoredCase{4, 1}, StoredCase{-4, 2},
                                           StoredCase{INT_MAX, INT_MAX % 3}));

TEST(Backgrounds, MissingObjectsAndAnEmptyListAreSkippedWithWord) {
    SceneryRun run(2);
    // The list entry stays while its object is gone. Shown() cannot be used after this, since it
    // would look at the destroyed object and expect an active one.
    run.world.DestroyImmediate(run.objects[1].Get());
    run.Data().SetBackgroundIndex(1);
    run.controller->LoadCurrentBackground();
    EXPECT_EQ(run.controller->CurrentBackgroundData(), &run.controller->Backgrounds()[1]);
    EXPECT_FALSE(run.objects[0]->ActiveSelf());

    run.controller->SetBackgrounds({});
    run.controller->LoadCurrentBackground();
    run.controller->InstanteSetMaterials(3);
    EXPECT_EQ(run.controller->CurrentBackgroundData(), nullptr);
    // The first problem is already about the empty list, so loading the background with the
    // destroyed object raised none.
    ASSERT_EQ(run.problems.size(), 2u);
    EXPECT_NE(run.problems[0].find("_backgrounds is empty"), std::string::npos);
}

TEST(Backgrounds, EachShownBackgroundIsTraced) {
    SceneryRun run(2, 1);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("cranehouse-trace-" + std::to_string(getpid()) + ".jsonl");
    // Opened before the first load, so that the initial background is traced as well as the change
    // after one win.
    ASSERT_TRUE(run.world.AddModule<engine::Trace>().Open(file));
    run.controller->LoadCurrentBackground();
    run.Wins(1);
    // The run is still alive here, so the test also needs trace lines to reach the file without
    // waiting for the trace to close.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"background_changed\"") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"B0\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"B1\""), std::string::npos) << lines[1];
    std::filesystem::remove(file);
}

// Block looks: four material slots, matched by identity against the containers.
class BlockLooks : public enginetest::WorldFixture {
protected:
    // `both` is listed for the colour and for the texture, `plain` for neither. The containers
    // point at the fixture's own materials, which is what matching by identity needs.
    BlockLooks() : bricks(engine::Image(2, 2), "Bricks") {
        BackgroundData& b = background;
        b.Name = "Forest";
        b.ColorAndMaterialContainers().push_back({"Walls", green, {&colored, &both}});
        b.TextureAndMaterialContainers.push_back({"Bricks", &bricks, {&textured, &both}});
    }

    engine::MeshRenderer& Renderer() {
        auto& renderer = Make("Block").AddComponent<engine::MeshRenderer>();
        // The tests address slots by this order: 0 colour, 1 texture, 2 both, 3 neither.
        renderer.SetMaterials({&colored, &textured, &both, &plain});
        return renderer;
    }
    // The colour of a fresh material, the yardstick for one that was left alone.
    const engine::Color original = engine::Material().GetMainColor();

    const engine::Color green{0.2f, 0.8f, 0.3f, 1};
    engine::Texture bricks;
    engine::Material colored, textured, both, plain;
    BackgroundData background;
};

TEST_F(BlockLooks, ColoursGoOnCopiesTexturesAloneOnTheSharedMaterial) {
    engine::MeshRenderer& renderer = Renderer();
    background.UpdateBuildBlock(renderer);
    const auto& slots = renderer.SharedMaterials();
    ASSERT_EQ(slots.size(), 4u);

    EXPECT_NE(slots[0].Get(), &colored);
    EXPECT_EQ(slots[0]->GetMainColor(), green);
    EXPECT_EQ(colored.GetMainColor(), original) << "the shared material keeps its colour";

    EXPECT_EQ(slots[1].Get(), &textured) << "a texture alone changes the shared material";
    EXPECT_EQ(textured.MainTexture(), &bricks);

    EXPECT_NE(slots[2].Get(), &both);
    EXPECT_EQ(slots[2]->GetMainColor(), green);
    EXPECT_EQ(slots[2]->MainTexture(), &bricks);
    EXPECT_EQ(both.MainTexture(), nullptr) << "the texture went onto the copy";

    EXPECT_EQ(slots[3].Get(), &plain);
    EXPECT_EQ(plain.GetMainColor(), original);
    EXPECT_EQ(plain.MainTexture(), nullptr);
}

TEST_F(BlockLooks, InstantMaterialsChangeTheSharedOnesAndKeepTheLastBackground) {
    SceneryRun run(0);
    BackgroundData second = background;
    second.Name = "Beach";
    // Copying the background copies the pointers, so both backgrounds recolour the same materials
    // and the last one applied wins.
    second.ColorAndMaterialContainers()[0].ToColor = engine::Color::Red();
    run.controller->SetBackgrounds({background, second});
    std::vector<std::string> said;
    run.world.Log().OnMessage().Add(
        [&said](const engine::LogMessage& m) { said.push_back(m.text); });

    // Out-of-range numbers wrap as well: with two backgrounds 3 selects index 1 and -2 selects
    // index 0.
    run.controller->InstanteSetMaterials(3);
    EXPECT_EQ(colored.GetMainColor(), engine::Color::Red());
    EXPECT_EQ(both.MainTexture(), &bricks);
    run.controller->InstanteSetMaterials(-2);
    EXPECT_EQ(colored.GetMainColor(), green);
    EXPECT_EQ(plain.MainTexture(), nullptr);
    // Compares the whole list, so any further message logged since the listener was added would
    // fail the test.
    EXPECT_EQ(said,
              (std::vector<std::string>{"Set materials to index 1", "Set materials to index 0"}));
}

// The sky and distant scenery, with the main camera at the origin looking along +z.
class SceneryFollow : public enginetest::WorldFixture {
protected:
    SceneryFollow() {
        engine::SceneObject& eye = Make("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<engine::Camera>();
        camera = &eye.GetTransform();
    }
    engine::Transform* camera = nullptr;
};

TEST_F(SceneryFollow, SkySinksAsTheCameraClimbsAndRisesAsItTiltsDown) {
    engine::SceneObject& sky = Make("Sky");
    sky.GetTransform().SetLocalPosition({0, 10, 50});
    sky.AddComponent<game::Sky>();
    // The first frame sets the reference: the sky stays where it was placed, and later camera
    // moves are measured against it.
    Frames(1);
    EXPECT_EQ(sky.GetTransform().LocalPosition(), Vec3(0, 10, 50));

    camera->SetPosition({0, 10, 0});
    Frames(1);
    // The sky sinks by a tenth of the climb: 10 - 0.1 * 10 = 9.
    EXPECT_NEAR(sky.GetTransform().LocalPosition().y, 9, 1e-4f);

    // Tilted 30 degrees down: the turned forward, turned once more, points 60 degrees down.
    camera->SetPosition({0, 0, 0});
    camera->SetRotation(engine::Euler(30, 0, 0));
    Frames(1);
    // With the camera back at height 0 only the tilt counts: 0.1 * sin 60° is about 0.087, so y is
    // about 10.087.
    EXPECT_NEAR(sky.GetTransform().LocalPosition().y, 10 + 0.1f * std::sin(glm::radians(60.0f)),
                1e-4f);
}

TEST_F(SceneryFollow, EnvironmentElementsFaceAwayTiltingOnlyAndFollowHeightAndPitch) {
    camera->SetPosition({3, 5, -10});
    camera->SetRotation(engine::Euler(10, 0, 0));
    engine::SceneObject& hill = Make("Hill");
    hill.GetTransform().SetPosition({0, 0, 20});
    auto& element = hill.AddComponent<game::EnvironmentElement>();
    // Set before the first frame, so that the element runs with this factor from its first update.
    coretest::FieldOf<float>(element, "_rotationMultiplayer") = 0.5f;
    Frames(1);
    // From camera to hill is (-3, -5, 30); x is dropped because the element tilts but does not
    // turn sideways.
    const Vec3 away = engine::Normalized(Vec3(0, -5, 30));
    EXPECT_NEAR(engine::Angle(hill.GetTransform().Forward(), away), 0, 0.01f);
    // The camera already stands at height 5 with a pitch of 10, yet the hill has not moved: these
    // are its starting values, and later changes count from them.
    EXPECT_NEAR(hill.GetTransform().Position().y, 0, 1e-4f);

    camera->SetPosition({3, 15, -10});
    camera->SetRotation(engine::Euler(20, 0, 0));
    Frames(1);
    // Ten up at 0.1 sinks it by 1; ten degrees more pitch at 0.5 by 5 more.
    EXPECT_NEAR(hill.GetTransform().Position().y, -6, 1e-3f);
    // The camera is still 3 to the side, so a sideways turn would show up here as a nonzero x.
    EXPECT_NEAR(hill.GetTransform().Forward().x, 0, 1e-5f);
}

}  // namespace
