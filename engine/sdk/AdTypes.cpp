#include "engine/sdk/AdTypes.h"

namespace engine {

const char* FullScreenAdName(FullScreenAd kind) {
    switch (kind) {
        case FullScreenAd::Interstitial:
            return "interstitial";
        case FullScreenAd::Rewarded:
            return "rewarded";
    }
    return "?";
}

}  // namespace engine
