#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace game {

class Furniture;

// A group of pieces in one of three roles: a furniture set laid out in a finished structure, a
// structure environment shown with it, or the level's building environment revealed block by
// block. Lays the pieces out, removes those that collide, and grows the rest one after another.
class FurnituresController : public engine::Component {
    ENGINE_COMPONENT(FurnituresController)
public:
    static constexpr float kDefaultDelayBetweenSpawn = 0.05f;
    static inline const uint32_t kWallMask = engine::LayerMaskOf("Wall");
    static inline const uint32_t kFurnitureAndWallMask = engine::LayerMaskOf("Furniture", "Wall");
    static inline const uint32_t kBuildEnvMask = engine::LayerMaskOf("BuildEnv");
    static inline const uint32_t kEnvMask = engine::LayerMaskOf("Env");

    void Reflect(engine::FieldVisitor& v) override;

    // Each returns the delay at which a following group should start.
    // Fits the pieces inside the walls, removes overlapping ones, shows the rest from
    // `additionalDelay` on.
    virtual float StartRoomGeneration(float additionalDelay);
    // Shows every piece, shrinking away the building-environment pieces under them.
    virtual float StartEnvironmentEnable(float additionalDelay);
    // Shrinks every piece away, one after another.
    virtual float StartDisabling(float additionalDelay);

    // Reveals the next share of not yet revealed pieces: all that remain shared over the blocks
    // still to be thrown (all of them when none is left).
    void EnableBuildingEnvironment(int countNotUsedBlocks);
    // Hides every piece at once; all of them count as not yet revealed.
    void DisableAllInside();
    // Makes every piece's rigid body kinematic.
    void FreezeAll();

    float DelayBetweenSpawn() const { return _delayBetweenSpawn; }
    void SetDelayBetweenSpawn(float seconds) { _delayBetweenSpawn = seconds; }
    const std::vector<engine::Ref<Furniture>>& Furnitures() const { return _furnitures; }
    void SetFurnitures(std::vector<engine::Ref<Furniture>> pieces) {
        _furnitures = std::move(pieces);
    }
    const std::vector<engine::Ref<Furniture>>& NotUsedFurnitures() const {
        return _notUsedFurnitures;
    }
    // How many pieces a landing reveals out of `notUsed` with `countNotUsedBlocks` blocks left.
    static int ShareToReveal(int notUsed, int countNotUsedBlocks);

protected:
    // Fills the piece list from the active descendants (this object included) when it is empty;
    // true when it had to.
    bool FillFurnituresIfEmpty();
    // Moves each piece with an overlap box back inside the "Wall" colliders around this object.
    void FitToWalls();
    // Hides at once every active piece that touches a wall or a piece still standing, so of
    // two overlapping pieces the earlier one goes.
    void RemoveOverlapping();
    // SetActiveObject(active) on each piece (or only the active ones), spaced by the spawn
    // delay from `delay` on; returns the delay after the last.
    float InTurn(float delay, bool active, bool activeOnly);

private:
    float _delayBetweenSpawn = kDefaultDelayBetweenSpawn;
    std::vector<engine::Ref<Furniture>> _furnitures;
    std::vector<engine::Ref<Furniture>> _notUsedFurnitures;
};

}  // namespace game
