#pragma once
#include "engine/math/Math.h"

namespace engine {

// Per-ear gains a voice is mixed with.
struct StereoGains {
    float left = 1;
    float right = 1;
};

// How a source sits in space: spatialBlend 0 is flat (no distance, no direction), 1 is fully
// positional; distances in world units.
struct SpatialSettings {
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
};

// Gains for a source heard by a listener. Full gain up to minDistance, then falling as
// minDistance / distance (the usual logarithmic roll-off) until maxDistance, where it holds.
// A source to the listener's right is louder in the right ear. Bad numbers (negative or
// non-finite) are treated as the nearest sane ones, never passed through.
StereoGains ComputeSpatialGains(const SpatialSettings& settings, const Vec3& sourcePosition,
                                const Vec3& listenerPosition, const Quat& listenerRotation);

}  // namespace engine
