/*
 * Turns a source's place relative to the listener into two ear gains. Distance sets an attenuation
 * common to both ears, direction then lowers the far ear, and the blend mixes the result with a
 * flat gain of 1. The settings are made finite and put in order first, which keeps the divisors
 * positive.
 */
#include "engine/audio/SpatialGains.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far a source fully to one side pulls down the far ear; below 1 so that it never vanishes.
constexpr float kPanDepth = 0.8f;
constexpr float kSmallestMinDistance = 1e-4f;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

StereoGains ComputeSpatialGains(const SpatialSettings& settings, const Vec3& sourcePosition,
                                const Vec3& listenerPosition, const Quat& listenerRotation) {
    const float blend = std::clamp(Finite(settings.spatialBlend, 0), 0.0f, 1.0f);
    if (blend == 0) return {};

    const float minDistance = std::max(Finite(settings.minDistance, 1), kSmallestMinDistance);
    // Never below minDistance, so the attenuation cannot exceed 1.
    const float maxDistance = std::max(Finite(settings.maxDistance, minDistance), minDistance);
    const Vec3 offset = sourcePosition - listenerPosition;
    const float distance = Magnitude(offset);

    float attenuation;
    if (!std::isfinite(distance))
        attenuation = minDistance / maxDistance;
    else if (distance <= minDistance)
        attenuation = 1;
    else
        attenuation = minDistance / std::min(distance, maxDistance);

    float pan = 0;  // -1 fully left, +1 fully right
    if (std::isfinite(distance) && distance > 1e-6f) {
        // Undoing the listener's rotation gives the offset in the listener's own axes, where x
        // points right.
        const Vec3 local = Inverse(Normalize(listenerRotation)) * offset;
        pan = std::clamp(Finite(local.x / distance, 0), -1.0f, 1.0f);
    }
    // Fully right at attenuation 0.5, the left ear gets 0.5 * 0.2 = 0.1 and the right keeps 0.5.
    const float left3d = attenuation * (1 - kPanDepth * std::max(pan, 0.0f));
    const float right3d = attenuation * (1 - kPanDepth * std::max(-pan, 0.0f));
    return {1 + (left3d - 1) * blend, 1 + (right3d - 1) * blend};
}

}  // namespace engine
