/*
 * Builds a playable game scene in memory for tests and offers helpers to drive it. The usual order
 * is BuildRig, then level templates made in `store` and handed over with UseLevels, then Start to
 * activate the scene and Play to enter Gameplay. Scene-set fields are reached by reflection, so a
 * renamed or retyped field shows up as a test failure at run time instead of a compile error. The
 * raw pointers to rig parts are set by BuildRig and hold only until that rig is destroyed; a
 * non-null `game` is the sign that a rig exists.
 */
#pragma once
// A game scene built in code: game manager, world manager, gameplay controller, crane and
// camera rig, a data service on an in-memory store, physics, and level templates kept in a
// stored scene, wired through their scene-set fields by name as scene files would.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/vcam/VirtualCamera.h"
#include "framework/data/DataManager.h"
#include "game/contracts/DataContainer.h"
#include "game/core/BuildBlock.h"
#include "game/core/BuildStruct.h"
#include "game/core/CheatManager.h"
#include "game/core/Crane.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"
#include "game/services/GameOptions.h"
#include "support/WorldFixture.h"

namespace coretest {

// A reflected field of a component or record, by its file name and exact type.
template <class T, class Owner>
T& FieldOf(Owner& owner, std::string_view name) {
    // Reflect fills the list with pointers to the owner's live members, so the returned reference
    // reads and writes the component itself.
    engine::FieldList fields;
    owner.Reflect(fields);
    for (const auto& entry : fields.entries)
        if (entry.name == name) {
            // The cast below relies on this exact match of types. EXPECT is used because the
            // ASSERT macros need a function that returns void.
            EXPECT_EQ(entry.field.type, &engine::FieldTypeOf<T>()) << name << " has another type";
            return *static_cast<T*>(entry.field.value);
        }
    // An unknown name fails the test but still has to return something, so callers get a dummy
    // that is shared by all lookups of the same T and Owner.
    ADD_FAILURE() << "no field " << name;
    static T none{};
    return none;
}

inline engine::Vec3 Horizontal(const engine::Vec3& v) {
    return {v.x, 0, v.z};
}

// What the blocks of a test level are like.
struct BlockRecipe {
    game::Enums::PerfectType perfect = game::Enums::PerfectType::Pivot;
    game::Enums::BlockMovement movement = game::Enums::BlockMovement::LeftToRight;
    bool detectGround = false;
};

class CoreFixture : public enginetest::WorldFixture {
protected:
    static constexpr float kHang = 3;             // the crane's radius
    static constexpr float kRopeAboveFollow = 1;  // rope start above the following point

    CoreFixture() : store("templates") {
        // Saved values such as the level number live in memory, not on disk.
        world.AddModule<engine::Prefs>(engine::PrefsStore::InMemory());
        world.AddModule<engine::Physics>();
        world.Log().SetStderrLevel(engine::LogType::Exception);
        // Only warnings and errors are kept, in order of arrival, so a test can clear the list and
        // then count what one step logged.
        world.Log().OnMessage().Add([this](const engine::LogMessage& m) {
            if (m.type == engine::LogType::Warning || m.type == engine::LogType::Error)
                problems.push_back(m.text);
        });
    }

    // The run's command line; before BuildRig, which otherwise gives one without switches.
    void UseOptions(game::GameOptions gameOptions) {
        engine::AppOptions options;
        // Without the variable the path is relative, so it then depends on the working directory
        // of the test run.
        const char* assets = std::getenv("CRANEHOUSE_ASSETS");
        options.assetsDir = assets ? assets : "assets";
        world.AddModule<engine::Application>(
            std::move(options), std::make_shared<game::GameOptions>(std::move(gameOptions)));
    }

    // Needs the data manager that BuildRig creates, so it can't be used before the first BuildRig.
    game::DataContainer& Data() { return dravent::DataManager::Instance()->DataContainer(); }

    // The scene objects of the game, still inactive so their creation hooks wait for Start().
    // A rig built before is removed first, with its level.
    void BuildRig() {
        if (game) {
            // The level has to go first: it is found through worldManager, a component of the game
            // object destroyed next.
            if (game::Level* level = CurrentLevel()) world.DestroyImmediate(&level->Owner());
            world.DestroyImmediate(&game->Owner());
            game = nullptr;
        }
        if (!world.FindModule<engine::Application>()) UseOptions({});
        // The data manager is an object of its own outside "Game", so it outlives a rebuild, and
        // stored values such as the level number carry over to the next rig.
        if (!dravent::DataManager::Instance())
            Make("DataManager").AddComponent<dravent::DataManager>();
        engine::SceneObject& root = Make("Game");
        // Switched off before the first component is added, because the creation hooks may only
        // run once the fields below are wired.
        root.SetActive(false);
        game = &root.AddComponent<game::GameManager>();
        cheats = &root.AddComponent<game::CheatManager>();
        worldManager = &root.AddComponent<game::WorldManager>();
        controller = &root.AddComponent<game::GameplayController>();

        engine::SceneObject& craneObject = Make("Crane", &root.GetTransform());
        crane = &craneObject.AddComponent<game::Crane>();
        follow = &Make("Follow", &root.GetTransform()).GetTransform();
        ropeStart = &Make("RopeStart", follow).GetTransform();
        // The rope start is a child of the following point and moves with it. With the following
        // point at y = 2, the rope start is at 3 and a head hanging kHang = 3 below it is at 0.
        ropeStart->SetLocalPosition({0, kRopeAboveFollow, 0});
        head = &Make("Head", &craneObject.GetTransform()).GetTransform();

        engine::SceneObject& pivot = Make("CameraFirstPivot", &root.GetTransform());
        pivot.GetTransform().SetPosition({0, 5, -10});
        firstPivot = &pivot.GetTransform();
        // The pivots and the camera are nested, so moving the first pivot carries the second one
        // and the camera along.
        secondPivot = &Make("CameraSecondPivot", firstPivot).GetTransform();
        camera = &Make("VirtualCamera", secondPivot).AddComponent<engine::VirtualCamera>();
        // The controller tests expect exactly these two offsets back after a world reset, so
        // change them together.
        camera->SetFollowOffset({1, 2, -10});
        camera->SetTrackedObjectOffset({0, 1, 0.5f});

        // The type given to FieldOf must be the declared one, Ref included; a bare pointer type
        // would fail its type check.
        FieldOf<engine::Ref<game::GameplayController>>(*game, "_gameplayController") = controller;
        FieldOf<engine::Ref<game::WorldManager>>(*game, "_worldManager") = worldManager;
        FieldOf<engine::Ref<game::CheatManager>>(*game, "_cheatManager") = cheats;
        FieldOf<engine::Ref<game::Crane>>(*controller, "_crane") = crane;
        FieldOf<engine::Ref<engine::Transform>>(*controller, "_cameraFirstPivot") = firstPivot;
        FieldOf<engine::Ref<engine::Transform>>(*controller, "_cameraSecondPivot") = secondPivot;
        FieldOf<engine::Ref<engine::VirtualCamera>>(*controller, "_cinematicCamera") = camera;
        FieldOf<engine::Ref<engine::Transform>>(*crane, "_ropeStartPoint") = ropeStart;
        FieldOf<engine::Ref<engine::Transform>>(*crane, "_buildBlockHeader") = head;
        FieldOf<engine::Ref<engine::Transform>>(*crane, "_arrowFollowingPoint") = follow;
        FieldOf<float>(*crane, "radius") = kHang;
        auto& datas = FieldOf<std::vector<game::MovementBlockData>>(*crane, "_movementBlockDatas");
        // Two records, led by 3 and by 2 and holding as many 0.5 entries. The walk tests use both
        // kinds of path: LeftToRight has three points and LeftToCenter has two.
        datas = {{3, 1.0f, {engine::Ease::Linear}, {0.5f, 0.5f, 0.5f}},
                 {2, 1.0f, {engine::Ease::Linear}, {0.5f, 0.5f}}};
        worldManager->perfectDistance = 0.2f;
        worldManager->goodDistance = 0.5f;
    }

    // Creation hooks run, then the first frame enters Init and TapToStart.
    void Start() {
        // UseLevels normally comes before this. A test may also call it later if it then calls
        // ResetWorld, which generates the level from the new list.
        game->Owner().SetActive(true);
        Frames(1);
    }

    void Play() {
        game->SetCurrentGameState(game::Enums::GameStateType::Gameplay);
        Frames(1);  // the level's start hook hands out the first block
    }

    // A level template of structures of box blocks stacked at x = z = 0, one floor object per
    // structure unless `sharedFloor`. Structure s's blocks target heights 0.25 + s.
    game::Level& MakeLevelTemplate(const std::string& name, std::vector<int> blocksPerStruct,
                                   BlockRecipe recipe = {}, bool sharedFloor = false) {
        // All parts are created under this root, so floors, structures and targets belong to one
        // template. A count of 0 in `blocksPerStruct` gives a structure with no block containers.
        engine::SceneObject& root = store.CreateObject(name);
        auto& level = root.AddComponent<game::Level>();
        engine::Transform& floorPoint =
            store.CreateObject("LastFloor", &root.GetTransform()).GetTransform();
        auto& structs = FieldOf<std::vector<game::StructContainer>>(level, "_structContainers");
        engine::Transform* floor = nullptr;
        for (size_t s = 0; s < blocksPerStruct.size(); ++s) {
            const std::string tag = std::to_string(s);
            // The first pass makes a floor in either case, since `floor` is still null. For two
            // structures that gives Floor0 and Floor1, or Floor0 alone when shared.
            if (!floor || !sharedFloor)
                floor = &store.CreateObject("Floor" + tag, &root.GetTransform()).GetTransform();
            engine::SceneObject& structObject =
                store.CreateObject("Struct" + tag, &root.GetTransform());
            auto& structure = structObject.AddComponent<game::BuildStruct>();
            FieldOf<engine::Ref<engine::Transform>>(structure, "_floorParent") = floor;
            auto& containers =
                FieldOf<std::vector<game::BlockContainer>>(structure, "_blockContainers");
            for (int b = 0; b < blocksPerStruct[s]; ++b) {
                // Structure and block index, so the second block of the first structure is
                // "Block0.1" and its target "Target0.1".
                const std::string id = tag + "." + std::to_string(b);
                engine::SceneObject& blockObject =
                    store.CreateObject("Block" + id, &structObject.GetTransform());
                blockObject.SetTag("BuildBlock");
                auto& block = blockObject.AddComponent<game::BuildBlock>();
                blockObject.AddComponent<engine::Rigidbody>();
                blockObject.AddComponent<engine::BoxCollider>().SetSize({1, 0.5f, 1});
                FieldOf<game::Enums::PerfectType>(block, "_perfectType") = recipe.perfect;
                FieldOf<game::Enums::BlockMovement>(block, "_blockMovement") = recipe.movement;
                FieldOf<bool>(block, "_isNeedDetectDeathOnGround") = recipe.detectGround;
                engine::Transform& target =
                    store.CreateObject("Target" + id, &root.GetTransform()).GetTransform();
                // Blocks are 0.5 high, so a centre at 0.25 puts the underside of structure 0's
                // blocks at y = 0. Structure 1 aims at 1.25, and blocks of the same structure
                // share one height.
                target.SetPosition({0, 0.25f + static_cast<float>(s), 0});
                containers.push_back({&block, &target});
            }
            game::StructContainer container;
            container.BuildStruct = &structure;
            if (s == 0) container.CentrizeAfterGettingStruct = &floorPoint;
            structs.push_back(container);
        }
        return level;
    }

    void UseLevels(std::vector<game::Level*> templates) {
        // Replaces the whole list and needs worldManager, so it comes after BuildRig.
        auto& levels = FieldOf<std::vector<engine::TemplateRef<game::Level>>>(*worldManager, "_levels");
        levels.clear();
        for (game::Level* level : templates) levels.emplace_back(level);
    }

    game::Level* CurrentLevel() const { return worldManager->CurrentLevel(); }
    game::BuildBlock* BlockOnHead() const {
        // Null means no block is assigned. A block can still be returned after it was thrown, so
        // ask IsThrowedBlock when the difference matters.
        game::BlockContainer* container = crane->CurrentBlockContainer();
        return container ? container->Block.Get() : nullptr;
    }
    game::Enums::GameStateType State() const { return game->CurrentGameState(); }

    // Frames until the condition holds or the frame budget runs out.
    template <class Condition>
    bool RunUntil(Condition condition, int maxFrames = 600) {
        // The condition is checked before the first frame, so one that already holds costs no
        // frames, and once more after the last. The default of 600 frames is 10 s at 60 frames a
        // second.
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Frames(1);
        }
        return condition();
    }

    // Keeps templates apart from the played `world`. BuildRig doesn't clear it, so templates of
    // earlier rigs stay here.
    engine::Scene store;
    std::vector<std::string> problems;
    game::GameManager* game = nullptr;
    game::CheatManager* cheats = nullptr;
    game::WorldManager* worldManager = nullptr;
    game::GameplayController* controller = nullptr;
    game::Crane* crane = nullptr;
    engine::Transform* follow = nullptr;
    engine::Transform* ropeStart = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* firstPivot = nullptr;
    engine::Transform* secondPivot = nullptr;
    engine::VirtualCamera* camera = nullptr;
};

}  // namespace coretest
