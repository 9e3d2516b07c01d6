#pragma once
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class BannerPosition { Bottom, Top };
enum class FullScreenAd { Interstitial, Rewarded };
const char* FullScreenAdName(FullScreenAd kind);

// Raised with the name of the ad network that served the ad and the placement it was shown for.
using AdEvent = Event<const std::string& /*network*/, const std::string& /*placement*/>;

}  // namespace engine
