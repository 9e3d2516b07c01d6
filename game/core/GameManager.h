#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/contracts/PageType.h"
#include "game/core/Enums.h"

namespace engine {
class Material;
}
namespace dravent {
class UIController;
}

namespace game {

class GameplayController;
class WorldManager;
class ProgressBar;
class BlocksQueue;
class CheatManager;
class BackgroundController;
class AdManager;
class DataContainer;
class Level;

// Root controller of the game scene: holds the gameplay controllers and runs the state machine
// Init -> TapToStart -> Gameplay -> Win | Lose -> Gameplay.
class GameManager : public engine::Component {
    ENGINE_COMPONENT(GameManager)
public:
    // The game manager of the running scene; nullptr before one is created.
    static GameManager* Instance();

    void Reflect(engine::FieldVisitor& v) override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    game::GameplayController* GameplayController() const;
    game::WorldManager* WorldManager() const;
    game::ProgressBar* ProgressBar() const;
    game::BlocksQueue* BlocksQueue() const;
    game::CheatManager* CheatManager() const;
    game::BackgroundController* BackgroundController() const;
    game::AdManager* AdManager() const;
    bool IsTest() const { return _isTest; }
    void SetIsTest(bool value) { _isTest = value; }

    Enums::GameStateType CurrentGameState() const { return _currentGameState; }
    // A write of the current value does nothing; any other value enters that state.
    void SetCurrentGameState(Enums::GameStateType value);
    // Stores the state and runs its entry actions, even when it is the current one.
    void SetGameState(Enums::GameStateType gameState);

    // The persisted values, or nullptr when no data service runs; the warning then names who
    // asked and what follows for them. StoredData is the same without a warning, for callers
    // whose defaults stand in well (full volumes, switches on).
    static DataContainer* StoredData();
    static DataContainer* Data(std::string_view who = "GameManager",
                               std::string_view consequence = "level numbers read as 0");
    // The level being played, or nullptr without a game manager, world manager or level.
    static Level* CurrentLevel();
    // The persisted level number; 0 when no data service runs.
    static int CurrentLevelNumber();
    // Stores the next level number; the last one stays the last (one more would wrap).
    static void AdvanceLevelNumber();

    // Path geometry of the swing.
    static engine::Vec3 GetPositionByRadius(const engine::Vec3& pos, const engine::Vec3& center,
                                            float radius);
    static std::vector<engine::Vec3> GetPointsMovement(const engine::Vec3& center,
                                                       float distancePoints,
                                                       Enums::BlockMovement blockMovement);
    static engine::Vec3 Align(const engine::Vec3& vector, const engine::Vec3& normal);

    // Switches a standard-shader material to a blend mode.
    static void ChangeRenderMode(engine::Material& material, Enums::BlendMode blendMode);

private:
    void EnterInit();
    void EnterTapToStart();
    void EnterGameplay();
    void EnterWin();
    void EnterLose();
    void ShowPage(PageType pageType) const;
    void ApplyCommandLine();
    void TraceState() const;

    static engine::Ref<GameManager> _instance;

    engine::Ref<game::GameplayController> _gameplayController;
    engine::Ref<game::WorldManager> _worldManager;
    engine::Ref<game::ProgressBar> _progressBar;
    engine::Ref<game::BlocksQueue> _blocksQueue;
    engine::Ref<game::CheatManager> _cheatManager;
    engine::Ref<dravent::UIController> _uIController;
    engine::Ref<game::BackgroundController> _backgroundController;
    engine::Ref<game::AdManager> _adManager;
    bool _isTest = false;
    Enums::GameStateType _currentGameState = Enums::GameStateType::Init;
};

}  // namespace game
