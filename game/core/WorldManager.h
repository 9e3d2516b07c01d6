#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/serial/TemplateRef.h"
#include "game/core/BuildRateInfo.h"
#include "game/core/Enums.h"

namespace game {

class Level;
class FurnituresController;
struct FurnitureData;

// Instantiates the level for a level number (cycling through the templates), keeps it current,
// owns the shared rating data and picks furniture sets per structure type.
class WorldManager : public engine::Component {
    ENGINE_COMPONENT(WorldManager)
public:
    WorldManager();
    ~WorldManager() override;

    void Reflect(engine::FieldVisitor& v) override;

    void Init(BuildRateInfo::Callback onBuild);
    // Has the level templates and furniture sets built ahead, the current level's first.
    void OnStart() override;
    // Makes the hulls of templates built ahead, one a frame.
    void OnTick() override;
    // Destroys the current level at once and instantiates the one for `index` (0 is the first).
    // Returns the new level, or nullptr (logged) when no template is set. Asked again for the
    // same index in the frame it was built, it keeps and returns that level.
    Level* GenerateLevel(int index);
    // A furniture-set template for the structure type, or nullptr.
    FurnituresController* GetRandomFurnitureController(Enums::BuildStructType type);
    // Which template a level number plays; -1 when there are none.
    static int TemplateIndexFor(int index, int templateCount);

    Level* CurrentLevel() const;
    void SetCurrentLevel(Level* level);
    const BuildRateInfo& RateInfo() const { return buildRateInfo; }
    std::vector<engine::TemplateRef<Level>>& Levels() { return _levels; }
    // The template of one entry of Levels(), built now if it is not yet; nullptr (logged) when
    // the entry is empty or its file cannot be loaded.
    Level* LevelTemplate(size_t entry);
    void SetDebugLevel(Level* level);
    std::vector<FurnitureData>& FurnitureDatas() { return _furnitureDatas; }

    float perfectDistance = 0.2f;
    float goodDistance = 0.5f;
    BuildRateInfo buildRateInfo;

private:
    // An entry's template with its hulls made, or why it cannot be had.
    engine::Result<Level*> PreparedTemplate(size_t entry);
    // The entry of Levels() that comes `i`-th from the current level's on (Levels() not empty).
    size_t EntryInPlayOrder(size_t i) const;

    engine::Ref<Level> _debugLevel;
    std::vector<engine::TemplateRef<Level>> _levels;
    std::vector<bool> _hullsPrepared;  // per entry of _levels
    size_t _hullsTicked = 0;           // entries OnTick has prepared
    std::vector<FurnitureData> _furnitureDatas;
    engine::Ref<Level> _currentLevel;
    int _builtIndex = 0;
    uint64_t _builtFrame = UINT64_MAX;  // none built yet
};

}  // namespace game
