#include "engine/sdk/AdTypes.h"

#include "engine/core/Reflection.h"

// Names for messages; the member names are the words.
ENGINE_ENUM(engine::FullScreenAd, (Interstitial, 0), (Rewarded, 1))

namespace engine {

const char* FullScreenAdName(FullScreenAd kind) {
    return EnumToWords(kind);
}

}  // namespace engine
