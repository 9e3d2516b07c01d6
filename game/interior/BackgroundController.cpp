/*
 * Shows the background chosen by a persisted index and moves that index on after enough won
 * levels. LevelPassed counts wins and calls NextBackground at the threshold, which raises the
 * stored index and reloads through LoadCurrentBackground. The stored index may grow beyond the
 * list, since IndexFor reduces it to a position when it is used.
 */
#include "game/interior/BackgroundController.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/World.h"
#include "game/contracts/DataContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameTrace.h"
#include "game/services/GameAudio.h"

namespace game {

void BackgroundController::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_backgrounds", _backgrounds);
    engine::Field(v, "_changeBackgroundEvery", _changeBackgroundEvery);
}

// With three backgrounds, index 7 gives 1 and index -1 gives 2. An empty list gives -1, which
// callers must not use as a position.
int BackgroundController::IndexFor(int index, int count) {
    if (count <= 0) return -1;
    const int k = index % count;
    return k < 0 ? k + count : k;
}

DataContainer* BackgroundController::Data() const {
    return GameManager::Data("BackgroundController",
                             "the background index and the count of won levels are not kept");
}

// The pointer leads into _backgrounds, so it must not be kept across SetBackgrounds.
BackgroundData* BackgroundController::CurrentBackgroundData() {
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_backgrounds.size())) return nullptr;
    return &_backgrounds[static_cast<size_t>(_currentIndex)];
}

// The old index means nothing in the new list. No scene object changes until LoadCurrentBackground
// runs.
void BackgroundController::SetBackgrounds(std::vector<BackgroundData> backgrounds) {
    _backgrounds = std::move(backgrounds);
    _currentIndex = -1;
}

void BackgroundController::LoadCurrentBackground() {
    const int count = static_cast<int>(_backgrounds.size());
    if (count == 0) {
        GetWorld().Log().Warning("BackgroundController on '" + Owner().Name() +
                                 "': _backgrounds is empty; no background is shown");
        _currentIndex = -1;
        return;
    }
    const DataContainer* data = Data();
    // Without stored data the first background is shown.
    const int stored = data ? data->BackgroundIndex() : 0;
    const int shown = IndexFor(stored, count);
    for (int k = 0; k < count; ++k)
        _backgrounds[static_cast<size_t>(k)].SetActiveBackground(k == shown);
    _currentIndex = shown;
    TraceGameEvent(GetWorld(), "background_changed",
                   {{"index", shown},
                    {"name", _backgrounds[static_cast<size_t>(shown)].Name},
                    {"stored", stored}});
    if (GameAudio* audio = GameAudio::Instance()) audio->PlaySceneryMusic(shown);
}

void BackgroundController::LevelPassed() {
    DataContainer* data = Data();
    if (!data) return;
    // Capping before the addition keeps a stored count of INT_MAX at INT_MAX instead of
    // overflowing.
    const int counter = std::min(data->CounterForChaneBackground(), INT_MAX - 1) + 1;
    data->SetCounterForChaneBackground(counter);
    // With the default of 5, the fifth win raises the count from 4 to 5, changes the background
    // and starts again at 0.
    if (counter >= _changeBackgroundEvery) {
        NextBackground();
        data->SetCounterForChaneBackground(0);
    }
}

void BackgroundController::NextBackground() {
    if (DataContainer* data = Data()) {
        const int stored = data->BackgroundIndex();
        // At the top of the range (a corrupt store) the turns go on from the reduced index.
        const int count = static_cast<int>(_backgrounds.size());
        // With four backgrounds, INT_MAX reduces to 3 and 4 is stored, which shows position 0
        // next. For an empty list, max turns the -1 into 0.
        data->SetBackgroundIndex(stored < INT_MAX ? stored + 1
                                                  : std::max(IndexFor(stored, count), 0) + 1);
    }
    LoadCurrentBackground();
}

// Changes materials only: the shown background and the persisted index stay as they were.
void BackgroundController::InstanteSetMaterials(int index) {
    const int i = IndexFor(index, static_cast<int>(_backgrounds.size()));
    if (i < 0) {
        GetWorld().Log().Warning("BackgroundController on '" + Owner().Name() +
                                 "': _backgrounds is empty; no materials are set");
        return;
    }
    GetWorld().Log().Info("Set materials to index " + std::to_string(i));
    _backgrounds[static_cast<size_t>(i)].ApplyToSharedMaterials();
}

}  // namespace game
