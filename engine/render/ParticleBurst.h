#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {

struct ParticleSettings {
    float startSpeed = 5;
    float speedVariation = 0.3f;  // speed is startSpeed x (1 +- this)
    Vec3 direction{0, 1, 0};      // in the emitter's space
    float coneAngle = 25;         // half-angle of the spread round direction, degrees
    float gravity = 1;            // multiplier of (0, -9.81, 0)
    float lifetime = 1;           // seconds
    float lifetimeVariation = 0.2f;
    float startSize = 0.2f;  // billboard width in world units
    float endSize = 0.05f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float emitRadius = 0;  // particles start within a ball of this radius
    int burstCount = 20;   // what Play emits
    int maxParticles = 500;
    uint32_t seed = 1;
};

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0;
    Color color;
};

// A burst of billboard particles, simulated on the CPU in world space. Emit places new ones at
// the emitter's pose; Update moves them and retires the expired. Seeded, so repeatable.
class ParticleBurst {
public:
    explicit ParticleBurst(const ParticleSettings& settings = {});

    const ParticleSettings& Settings() const { return _settings; }
    // Refuses (and keeps the old settings) non-finite values, negative speeds, sizes or radius,
    // a lifetime that is not positive, variations outside 0..1, a cone outside 0..180 degrees,
    // a zero direction or counts below 0.
    Result<void> SetSettings(const ParticleSettings& settings);

    void SetPose(const Vec3& position, const Quat& rotation);
    void Play() { Emit(_settings.burstCount); }
    // Up to maxParticles alive at once; the rest of a burst is dropped.
    void Emit(int count);
    void Update(float deltaTime);
    void Clear() { _particles.clear(); }
    bool IsAlive() const { return !_particles.empty(); }
    std::span<const Particle> Particles() const { return _particles; }

private:
    float Uniform(float lo, float hi);

    ParticleSettings _settings;
    Vec3 _position{0};
    Quat _rotation = kIdentity;
    // Seeded at the first draw: seeding costs more than most bursts, and a level makes many
    // emitters that never play.
    std::optional<std::mt19937> _random;
    std::vector<Particle> _particles;
};

}  // namespace engine
