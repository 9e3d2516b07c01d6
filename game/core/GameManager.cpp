/*
 * Runs the game as a state machine and offers static helpers for the level number, swing paths and
 * materials. A state change goes through SetCurrentGameState, which drops repeats, to
 * SetGameState, which records the state and calls its Enter method; that method may change the
 * state again before it returns. Starting play generates the stored level, and winning moves the
 * stored number on. The static level helpers go through the single instance or the data service
 * and fall back to null or 0 when these are missing.
 */
#include "game/core/GameManager.h"

#include <cmath>
#include <limits>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "framework/data/DataManager.h"
#include "framework/ui/UIController.h"
#include "game/contracts/DataContainer.h"
#include "game/core/BlocksQueue.h"
#include "game/core/CheatManager.h"
#include "game/core/Crane.h"
#include "game/core/GameTrace.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"
#include "game/core/WorldManager.h"
#include "game/interior/BackgroundController.h"
#include "game/interior/FurnituresController.h"
#include "game/interior/ProgressBar.h"
#include "game/screens/RateUiInfo.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameAudio.h"
#include "game/services/GameOptions.h"

namespace game {

using Enums::GameStateType;

engine::Ref<GameManager> GameManager::_instance;

// Null before OnCreate and after OnDestroy, so callers have to test it.
GameManager* GameManager::Instance() {
    return _instance.Get();
}

void GameManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_gameplayController", _gameplayController);
    engine::Field(v, "_worldManager", _worldManager);
    engine::Field(v, "_progressBar", _progressBar);
    engine::Field(v, "_blocksQueue", _blocksQueue);
    engine::Field(v, "_cheatManager", _cheatManager);
    engine::Field(v, "_uIController", _uIController);
    engine::Field(v, "_backgroundController", _backgroundController);
    engine::Field(v, "_adManager", _adManager);
    engine::Field(v, "_isTest", _isTest);
}

game::GameplayController* GameManager::GameplayController() const {
    return _gameplayController.Get();
}
game::WorldManager* GameManager::WorldManager() const {
    return _worldManager.Get();
}
game::ProgressBar* GameManager::ProgressBar() const {
    return _progressBar.Get();
}
game::BlocksQueue* GameManager::BlocksQueue() const {
    return _blocksQueue.Get();
}
game::CheatManager* GameManager::CheatManager() const {
    return _cheatManager.Get();
}
game::BackgroundController* GameManager::BackgroundController() const {
    return _backgroundController.Get();
}
game::AdManager* GameManager::AdManager() const {
    return _adManager.Get();
}

// The instance is published first so that code reached from the steps below can find it. Options
// come before the world manager's setup, so a level or autoplay request is already in force by
// then.
void GameManager::OnCreate() {
    _instance = this;
    ApplyCommandLine();
    if (!_worldManager) {
        GetWorld().Log().Error("GameManager: _worldManager is not set; no level can be played");
        return;
    }
    engine::Ref<dravent::UIController> ui = _uIController;
    if (!ui)
        GetWorld().Log().Warning("GameManager: _uIController is not set; ratings are not shown");
    // The callback holds its own reference and tests it on each rating, since the UI may be gone
    // by then.
    _worldManager->Init([ui](const RateUiInfo& info) {
        if (ui) ui->ShowRate(info);
    });
}

void GameManager::OnStart() {
    // Bypasses SetCurrentGameState, which would ignore the call if the state already were Init,
    // and nothing would start.
    SetGameState(GameStateType::Init);
}

void GameManager::OnDestroy() {
    // Leaves the reference alone if another manager has taken it over in the meantime.
    if (_instance.Get() == this) _instance = nullptr;
}

void GameManager::ApplyCommandLine() {
    auto* app = GetWorld().FindModule<engine::Application>();
    if (!app) return;
    const GameOptions& options = GameOptions::Of(*app);
    // The option can only switch test mode on; without it the configured value stands.
    if (options.testMode) _isTest = true;
    if (options.autoplay) {
        if (_cheatManager)
            _cheatManager->SetIsAutoBuild(true);
        else
            GetWorld().Log().Warning(
                "GameManager: --autoplay needs _cheatManager, which is not set");
    }
    // Writes over the stored level number, so the choice outlasts the start. Zero is accepted,
    // negative numbers are not.
    if (options.level) {
        if (*options.level < 0) {
            GetWorld().Log().Warning("GameManager: --level " + std::to_string(*options.level) +
                                     " is negative; the stored level is kept");
        } else if (DataContainer* data = Data()) {
            data->SetLevel(*options.level);
        }
    }
}

void GameManager::SetCurrentGameState(GameStateType value) {
    // Entering a state has effects that must not repeat: a second Win, for instance, would advance
    // the stored level twice.
    if (value == _currentGameState) return;
    SetGameState(value);
}

void GameManager::SetGameState(GameStateType gameState) {
    // Stored before the handler runs, because a handler may enter another state. EnterInit goes on
    // to TapToStart, and writing the value afterwards would put Init back.
    _currentGameState = gameState;
    TraceGameEvent(GetWorld(), "state_entered", {{"state", engine::EnumToString(gameState)}});
    switch (gameState) {
        case GameStateType::Init:
            EnterInit();
            break;
        case GameStateType::TapToStart:
            EnterTapToStart();
            break;
        case GameStateType::Gameplay:
            EnterGameplay();
            break;
        case GameStateType::Win:
            EnterWin();
            break;
        case GameStateType::Lose:
            EnterLose();
            break;
    }
}

// Passes straight on to TapToStart within the same call, once the controller and background are
// prepared.
void GameManager::EnterInit() {
    if (_gameplayController) _gameplayController->InitGameplayController();
    if (_backgroundController) _backgroundController->LoadCurrentBackground();
    SetCurrentGameState(GameStateType::TapToStart);
}

void GameManager::EnterTapToStart() {
    ShowPage(PageType::TapToStart);
    // Clears blocks, timers and container pointers from the previous round before a new level is
    // generated.
    if (_gameplayController && _gameplayController->Crane())
        _gameplayController->Crane()->ResetCrane();
}

void GameManager::EnterGameplay() {
    ShowPage(PageType::Gameplay);
    if (GameAudio* audio = GameAudio::Instance()) audio->OnLevelStarted();
    // Read once so that the generated level and the reported one agree; it is 0 without a data
    // service.
    const int level = CurrentLevelNumber();
    if (_worldManager) _worldManager->GenerateLevel(level);
    if (auto* analytics = AnalyticsManager::Instance()) analytics->SendLevelStartEvent(level);
}

void GameManager::EnterWin() {
    // Held as a reference, not a raw pointer, so the delayed callback can tell whether the level
    // still exists.
    engine::Ref<Level> won = _worldManager ? _worldManager->CurrentLevel() : nullptr;
    if (won && won->BuildingEnviroment()) won->BuildingEnviroment()->StartDisabling(0);
    if (_gameplayController) _gameplayController->LiftCraneForWin();
    if (GameAudio* audio = GameAudio::Instance()) audio->PlayWin();
    engine::Ref<GameManager> self = this;
    engine::Tweens::Of(GetWorld())
        .DelayedCall(
            0.3f,
            [self, won] {
                // A level replaced meanwhile (test buttons) is not the one to celebrate.
                if (!self || !won) return;
                // The win page waits for the camera movement to finish and is left out in test
                // mode. The level's own celebration below does not wait for it.
                if (self->_gameplayController)
                    self->_gameplayController->CameraWinMovement([self] {
                        if (self && !self->_isTest) self->ShowPage(PageType::Win);
                    });
                won->BuildComplited();
            },
            true);
    // Sent before the number advances: winning level 7 reports 7 and then stores 8.
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->SendLevelCompleteEvent(CurrentLevelNumber());
    // Stored now, not on Continue: a phone that kills the app on the win page must not give
    // the won level back. Continue then only builds the stored level.
    AdvanceLevelNumber();
}

// The stored number is left alone, so the next attempt builds the same level.
void GameManager::EnterLose() {
    if (!_isTest) ShowPage(PageType::Lose);
    if (GameAudio* audio = GameAudio::Instance()) audio->PlayLose();
    if (Level* level = _worldManager ? _worldManager->CurrentLevel() : nullptr)
        level->DeconstructBuild();
    if (auto* analytics = AnalyticsManager::Instance())
        analytics->SendLevelFailEvent(CurrentLevelNumber());
}

void GameManager::ShowPage(PageType pageType) const {
    if (auto* ui = dravent::UIController::Instance())
        ui->SetPage(pageType);
    else
        GetWorld().Log().Warning("GameManager: no page switcher; page " +
                                 std::string(engine::EnumToString(pageType)) + " is not shown");
}

DataContainer* GameManager::StoredData() {
    auto* dataManager = dravent::DataManager::Instance();
    return dataManager ? &dataManager->DataContainer() : nullptr;
}

// Adds a warning to StoredData, naming the caller and what follows from the missing service. Being
// static, it logs through the current world and stays silent if there is none.
DataContainer* GameManager::Data(std::string_view who, std::string_view consequence) {
    if (DataContainer* data = StoredData()) return data;
    if (auto* world = engine::World::Current())
        world->Log().Warning(std::string(who) + ": no data service; " + std::string(consequence));
    return nullptr;
}

// Each link may be missing, and any gap gives null.
Level* GameManager::CurrentLevel() {
    GameManager* game = Instance();
    game::WorldManager* world = game ? game->WorldManager() : nullptr;
    return world ? world->CurrentLevel() : nullptr;
}

// A result of 0 can mean a missing data service as well as a stored 0.
int GameManager::CurrentLevelNumber() {
    const DataContainer* data = Data();
    return data ? data->Level() : 0;
}

// At the largest 32-bit value the number stays put, because adding 1 would overflow.
void GameManager::AdvanceLevelNumber() {
    if (DataContainer* data = Data())
        if (const int32_t level = data->Level(); level < std::numeric_limits<int32_t>::max())
            data->SetLevel(level + 1);
}

// Keeps a point within a sphere: one inside stays, one outside moves along its ray to the surface.
// With the centre at the origin and radius 5, (6, 8, 0) has length 10 and becomes (3, 4, 0).
engine::Vec3 GameManager::GetPositionByRadius(const engine::Vec3& pos, const engine::Vec3& center,
                                              float radius) {
    const engine::Vec3 offset = pos - center;
    const float length = engine::Magnitude(offset);
    // Written as a negation so that a NaN length also returns the point unchanged.
    if (!(length > radius)) return pos;
    // A negative radius counts as 0, which puts the point on the centre.
    return center + offset / length * std::max(radius, 0.0f);
}

namespace {

struct PathDirections {
    engine::Vec3 start;
    engine::Vec3 end;  // unused by the two-point kinds
};

// Start and end directions, unnormalised: diagonals reach d * sqrt(2).
PathDirections DirectionsOf(Enums::BlockMovement movement) {
    using M = Enums::BlockMovement;
    // Up and down lie along Z in the ground plane; no direction here changes the height.
    const engine::Vec3 left{-1, 0, 0}, right{1, 0, 0}, up{0, 0, 1}, down{0, 0, -1};
    switch (movement) {
        case M::LeftToRight:
            return {left, right};
        case M::RightToLeft:
            return {right, left};
        case M::UpToDown:
            return {up, down};
        case M::DownToUp:
            return {down, up};
        case M::Diagonal_LeftUpToRightDown:
            return {left + up, right + down};
        case M::Diagonal_RightUpToLeftDown:
            return {right + up, left + down};
        case M::Diagonal_RightDownToLeftUp:
            return {right + down, left + up};
        case M::Diagonal_LeftDownToRightUp:
            return {left + down, right + up};
        case M::LeftToCenter:
            return {left, {}};
        case M::RightToCenter:
            return {right, {}};
        case M::UpToCenter:
            return {up, {}};
        case M::DownToCenter:
            return {down, {}};
        case M::Diagonal_LeftUpToCenter:
            return {left + up, {}};
        case M::Diagonal_RightUpToCenter:
            return {right + up, {}};
        case M::Diagonal_LeftDownToCenter:
            return {left + down, {}};
        case M::Diagonal_RightDownToCenter:
            return {right + down, {}};
    }
    // Reached only by a value outside the enumeration, which GetPointsMovement has already
    // replaced.
    return {left, right};
}

}  // namespace

// The start is at index 0, the centre at 1 and, for three-point kinds, the end at 2. Centre (0, 5,
// 0), distance 3 and LeftToRight give (-3, 5, 0), (0, 5, 0) and (3, 5, 0); LeftToCenter gives just
// the first two.
std::vector<engine::Vec3> GameManager::GetPointsMovement(const engine::Vec3& center,
                                                         float distancePoints,
                                                         Enums::BlockMovement blockMovement) {
    const int kind = static_cast<int>(blockMovement);
    // A value outside the enumeration (bad level data) swings left to right.
    if (kind < 0 || kind > 15) blockMovement = Enums::BlockMovement::LeftToRight;
    const PathDirections directions = DirectionsOf(blockMovement);
    // Relies on the enumeration's order, with the three-point kinds numbered 0 to 7.
    const bool threePoints = static_cast<int>(blockMovement) <= 7;
    // Filling with the centre already sets index 1, so only the outer points are written below.
    std::vector<engine::Vec3> points(threePoints ? 3 : 2, center);
    points[0] = center + directions.start * distancePoints;
    if (threePoints) points[2] = center + directions.end * distancePoints;
    return points;
}

// Turns a vector into the plane of the normal while keeping its length. For (3, 4, 0) and normal
// (0, 1, 0) the double cross product leaves (3, 0, 0), which is stretched to length 5 as (5, 0,
// 0). A vector parallel to the normal leaves no direction to stretch.
engine::Vec3 GameManager::Align(const engine::Vec3& vector, const engine::Vec3& normal) {
    const engine::Vec3 perpendicular = -engine::Cross(normal, engine::Cross(normal, vector));
    return engine::Normalized(perpendicular) * engine::Magnitude(vector);
}

void GameManager::ChangeRenderMode(engine::Material& material, Enums::BlendMode blendMode) {
    struct Mode {
        int src, dst, zWrite;
        bool alphaTest, alphaBlend, alphaPremultiply;
        int queue;
    };
    // Indexed by the value of BlendMode, so the rows must keep the enumeration's order.
    static constexpr Mode kModes[] = {
        {1, 0, 1, false, false, false, -1},    // Opaque
        {1, 0, 1, true, false, false, 2450},   // Cutout
        {5, 10, 0, false, true, false, 3000},  // Fade
        {1, 10, 0, false, false, true, 3000},  // Transparent
    };
    const int index = static_cast<int>(blendMode);
    // Checked before the table is read, since a value cast from data could lie outside it.
    if (index < 0 || index > 3) {
        if (auto* world = engine::World::Current())
            world->Log().Warning("ChangeRenderMode: unknown blend mode " + std::to_string(index) +
                                 " for material '" + material.Name() + "'; left unchanged");
        return;
    }
    const Mode& mode = kModes[index];
    material.SetInt("_SrcBlend", mode.src);
    material.SetInt("_DstBlend", mode.dst);
    material.SetInt("_ZWrite", mode.zWrite);
    // Switches a keyword off as well as on, so nothing stays enabled from the material's previous
    // mode.
    auto keyword = [&material](const char* name, bool on) {
        if (on)
            material.EnableKeyword(name);
        else
            material.DisableKeyword(name);
    };
    keyword("_ALPHATEST_ON", mode.alphaTest);
    keyword("_ALPHABLEND_ON", mode.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", mode.alphaPremultiply);
    material.SetRenderQueue(mode.queue);
    // The other modes leave this tag as they find it.
    if (blendMode == Enums::BlendMode::Opaque) material.SetOverrideTag("RenderType", "");
}

}  // namespace game
