#include "engine/core/Random.h"

namespace engine {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(_engine);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Closed interval: draw on [0, 1] in 2^24 steps so both ends are reachable.
    const auto step = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(_engine);
    return min + (max - min) * (static_cast<float>(step) / static_cast<float>(1u << 24));
}

}  // namespace engine
