#pragma once
#include <functional>

namespace game {

class RateUiInfo;

// The rating thresholds and the callback that shows a rating; one shared record per world
// manager, handed to every level and block.
struct BuildRateInfo {
    using Callback = std::function<void(const RateUiInfo&)>;

    BuildRateInfo() = default;
    // Good before perfect: the order level code has always used.
    BuildRateInfo(Callback onBuildRate, float goodBuildRate, float perfectBuildRate)
        : onBuildRate(std::move(onBuildRate)),
          perfectBuildRate(perfectBuildRate),
          goodBuildRate(goodBuildRate) {}

    Callback onBuildRate;
    float perfectBuildRate = 0;
    float goodBuildRate = 0;
};

}  // namespace game
