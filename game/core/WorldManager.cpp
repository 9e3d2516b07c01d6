/*
 * Turns a level number into a running level and has templates ready before they are needed.
 * OnStart queues the template names for prefetching, OnTick then goes through the level entries
 * one by one for their hulls, and GenerateLevel replaces the current level with a copy of the
 * chosen template. Both the ticks and a level start go through PreparedTemplate, so whichever
 * comes first makes an entry's hulls. Init supplies the rating data that GenerateLevel passes to
 * each level it builds.
 */
#include "game/core/WorldManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/serial/AssetDatabase.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"
#include "game/core/Level.h"
#include "game/core/LevelHulls.h"
#include "game/interior/FurnitureData.h"
#include "game/interior/FurnituresController.h"

namespace game {

// Defined here because the header only forward-declares FurnitureData, and destroying a vector of
// it needs the complete type.
WorldManager::WorldManager() = default;
WorldManager::~WorldManager() = default;

Level* WorldManager::CurrentLevel() const {
    return _currentLevel.Get();
}
// Forgetting the built frame keeps GenerateLevel from taking a level set from outside for the one
// it built this frame.
void WorldManager::SetCurrentLevel(Level* level) {
    _currentLevel = level;
    _builtFrame = UINT64_MAX;
}
void WorldManager::SetDebugLevel(Level* level) {
    _debugLevel = level;
}

// Only the configured values are listed; the current level and the hull progress belong to the
// running game.
void WorldManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_debugLevel", _debugLevel);
    engine::Field(v, "_levels", _levels);
    engine::Field(v, "_furnitureDatas", _furnitureDatas);
    engine::Field(v, "perfectDistance", perfectDistance);
    engine::Field(v, "goodDistance", goodDistance);
}

void WorldManager::Init(BuildRateInfo::Callback onBuild) {
    // The negated comparison also catches NaN. It only warns, and the distances are used as they
    // are.
    if (!(perfectDistance <= goodDistance))
        GetWorld().Log().Warning("WorldManager: perfectDistance " +
                                 std::to_string(perfectDistance) + " is above goodDistance " +
                                 std::to_string(goodDistance) + "; no landing can be GOOD only");
    buildRateInfo = BuildRateInfo(std::move(onBuild), goodDistance, perfectDistance);
}

// Queues the current level first, then all furniture sets, then the other levels in play order.
// With three templates and level number 4 that is entry 1, the sets, then entries 2 and 0.
void WorldManager::OnStart() {
    auto* assets = GetWorld().FindModule<engine::AssetDatabase>();
    if (!assets) return;
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        if (!name.empty()) names.push_back(name);
    };
    if (!_levels.empty()) add(_levels[EntryInPlayOrder(0)].Name());
    for (const FurnitureData& data : _furnitureDatas)
        for (const auto& set : data.FurnituresControllers) add(set.Name());
    for (size_t i = 1; i < _levels.size(); ++i) add(_levels[EntryInPlayOrder(i)].Name());
    assets->PrefetchTemplates(names);
}

// Level number 7 with three templates starts at entry 1, so i = 2 gives (1 + 2) % 3 = 0.
size_t WorldManager::EntryInPlayOrder(size_t i) const {
    const int count = static_cast<int>(_levels.size());
    const int first = TemplateIndexFor(GameManager::CurrentLevelNumber(), count);
    return (static_cast<size_t>(first) + i) % _levels.size();
}

engine::Result<Level*> WorldManager::PreparedTemplate(size_t entry) {
    auto loaded = _levels[entry].Load(GetWorld().FindModule<engine::AssetDatabase>());
    if (!loaded) return engine::Result<Level*>::Fail(loaded.ErrorMessage());
    // Once per template: its level's first start then finds the hulls made.
    if (_hullsPrepared.size() < _levels.size()) _hullsPrepared.resize(_levels.size());
    // The entry is marked before the work starts, so the hulls are attempted once per template. A
    // failed load returns earlier and leaves the entry unmarked.
    if (!_hullsPrepared[entry]) {
        _hullsPrepared[entry] = true;
        PrepareLevelHulls(GetWorld(), loaded.Value()->Owner());
    }
    return loaded.Value().Get();
}

Level* WorldManager::LevelTemplate(size_t entry) {
    if (entry >= _levels.size()) return nullptr;
    auto level = PreparedTemplate(entry);
    if (level) return level.Value();
    GetWorld().Log().Error("WorldManager: level template " + std::to_string(entry) + ": " +
                           level.ErrorMessage());
    return nullptr;
}

void WorldManager::OnTick() {
    // Once the templates are built ahead, their hulls are made a template a frame, the first
    // level's first. A faulty template is reported where a level start asks for it.
    if (_hullsTicked >= _levels.size()) return;
    auto* assets = GetWorld().FindModule<engine::AssetDatabase>();
    // The counter stands still during prefetching, so no entry is skipped. Afterwards it advances
    // even when a template fails, which gives each entry a single turn here.
    if (!assets || assets->Prefetching()) return;
    (void)PreparedTemplate(EntryInPlayOrder(_hullsTicked++));
}

int WorldManager::TemplateIndexFor(int index, int templateCount) {
    if (templateCount <= 0) return -1;
    // Non-negative remainder: a corrupt negative level number still picks a template.
    const int k = index % templateCount;
    // The remainder in C++ takes the sign of the dividend: -1 % 3 is -1, which becomes entry 2.
    return k < 0 ? k + templateCount : k;
}

Level* WorldManager::GenerateLevel(int index) {
    // A Continue asks twice in one frame (the next level, then the play state's entry): the
    // level built moments ago is the one asked for.
    const uint64_t frame = GetWorld().GetTime().FrameCount();
    if (Level* built = _currentLevel.Get(); built && _builtIndex == index && _builtFrame == frame)
        return built;
    // The old level goes before a template is looked up, so a failure below leaves no current
    // level.
    if (Level* old = _currentLevel.Get()) GetWorld().DestroyImmediate(&old->Owner());
    _currentLevel = nullptr;

    // Stays -1 when the debug level is used, and the trace event then reports -1 as the template.
    int templateIndex = -1;
    Level* source = _debugLevel.Get();
    if (!source) {
        templateIndex = TemplateIndexFor(index, static_cast<int>(_levels.size()));
        source = templateIndex >= 0 ? LevelTemplate(static_cast<size_t>(templateIndex)) : nullptr;
    }
    if (!source) {
        GetWorld().Log().Error("WorldManager: no level template for level " +
                               std::to_string(index) + " (" + std::to_string(_levels.size()) +
                               " templates" + (templateIndex >= 0 ? ", that entry is empty" : "") +
                               ")");
        return nullptr;
    }
    const engine::Transform& stored = source->GetTransform();
    engine::SceneObject& copy =
        GetWorld().Instantiate(source->Owner(), stored.Position(), stored.Rotation());
    Level* level = copy.GetComponent<Level>();
    // A level plays the same physics steps whatever frame it starts in.
    GetWorld().GetTime().RestartFixedSteps();
    // Set before Init, so CurrentLevel() already gives the new level while it initialises.
    _currentLevel = level;
    _builtIndex = index;
    _builtFrame = frame;
    level->Init(buildRateInfo);
    TraceGameEvent(
        GetWorld(), "level_generated",
        {{"level", index}, {"template", templateIndex}, {"debug", _debugLevel ? true : false}});
    return level;
}

// The first entry of the requested type decides: if its list is empty or the picked set fails to
// load, later entries of that type are not tried.
FurnituresController* WorldManager::GetRandomFurnitureController(Enums::BuildStructType type) {
    for (FurnitureData& data : _furnitureDatas) {
        if (data.BuildStructType != type) continue;
        if (data.FurnituresControllers.empty()) return nullptr;
        const int pick =
            GetWorld().GetRandom().Range(0, static_cast<int>(data.FurnituresControllers.size()));
        auto set = data.FurnituresControllers[static_cast<size_t>(pick)].Load(
            GetWorld().FindModule<engine::AssetDatabase>());
        if (set) return set.Value().Get();
        GetWorld().Log().Error("WorldManager: furniture set of '" + data.Name +
                               "': " + set.ErrorMessage());
        return nullptr;
    }
    return nullptr;
}

}  // namespace game
