#pragma once
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/Enums.h"

namespace game {

// One landing's rating on its way from the block to the rate label.
class RateUiInfo {
public:
    RateUiInfo(BuildRate rate, engine::Transform* tr) : rate(rate), tr(tr) {}

    BuildRate rate;
    // The block that landed; empty once it is gone.
    engine::Ref<engine::Transform> tr;
};

}  // namespace game
