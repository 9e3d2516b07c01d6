#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/interior/BackgroundData.h"

namespace game {

class DataContainer;

// Shows one background at a time and moves to the next every few won levels; the choice and
// the count of won levels are persisted.
class BackgroundController : public engine::Component {
    ENGINE_COMPONENT(BackgroundController)
public:
    static constexpr int kDefaultChangeBackgroundEvery = 5;

    void Reflect(engine::FieldVisitor& v) override;

    // Shows the background of the persisted index (modulo the number of backgrounds).
    void LoadCurrentBackground();
    // Counts one won level; every `_changeBackgroundEvery`-th moves to the next background.
    void LevelPassed();
    void NextBackground();
    // Puts background `index`'s colours and textures straight onto the shared materials.
    void InstanteSetMaterials(int index);

    // The background shown; nullptr until one is loaded.
    BackgroundData* CurrentBackgroundData();
    const std::vector<BackgroundData>& Backgrounds() const { return _backgrounds; }
    void SetBackgrounds(std::vector<BackgroundData> backgrounds);
    int ChangeBackgroundEvery() const { return _changeBackgroundEvery; }
    void SetChangeBackgroundEvery(int levels) { _changeBackgroundEvery = levels; }

    // The list position a persisted index selects: never negative, even for a corrupt index.
    static int IndexFor(int index, int count);

private:
    DataContainer* Data() const;

    std::vector<BackgroundData> _backgrounds;
    int _changeBackgroundEvery = kDefaultChangeBackgroundEvery;
    int _currentIndex = -1;
};

}  // namespace game
