/*
 * Simulates a burst of particles from checked settings, a pose and one seeded random sequence.
 * Emit fixes a particle's velocity and lifetime at birth, while Update works out size and colour
 * from the current settings, so changed settings also show on particles already alive. The order
 * of random draws is part of the result: adding, removing or swapping one changes what a given
 * seed produces.
 */
#include "engine/render/ParticleBurst.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Finite.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}  // namespace

ParticleBurst::ParticleBurst(const ParticleSettings& settings)
    : _settings(settings) {}

// Checks everything before assigning, so a refusal leaves the settings and the random sequence
// untouched.
Result<void> ParticleBurst::SetSettings(const ParticleSettings& s) {
    auto fail = [](const std::string& what) {
        return Result<void>::Fail("particle settings: " + what);
    };
    const float numbers[] = {s.startSpeed, s.speedVariation, s.coneAngle,
                             s.gravity,    s.lifetime,       s.lifetimeVariation,
                             s.startSize,  s.endSize,        s.emitRadius};
    // Comes first because NaN compares false with everything and would slip through the range
    // tests below.
    for (float f : numbers)
        if (!std::isfinite(f)) return fail("every number must be finite");
    if (!IsFinite(s.direction) || glm::length(s.direction) < 1e-6f)
        return fail("the direction must be a non-zero vector");
    if (s.startSpeed < 0) return fail(fmt::format("start speed {} is negative", s.startSpeed));
    if (s.lifetime <= 0) return fail(fmt::format("lifetime {} must be positive", s.lifetime));
    if (s.speedVariation < 0 || s.speedVariation > 1 || s.lifetimeVariation < 0 ||
        s.lifetimeVariation > 1)
        return fail("variations must be 0..1");
    if (s.coneAngle < 0 || s.coneAngle > 180)
        return fail(fmt::format("cone angle {} is outside 0..180", s.coneAngle));
    if (s.startSize < 0 || s.endSize < 0 || s.emitRadius < 0)
        return fail("sizes and the emit radius must not be negative");
    if (s.burstCount < 0 || s.maxParticles < 0) return fail("counts must not be negative");
    // Compared before the assignment overwrites the old seed. With an unchanged seed the sequence
    // runs on instead of restarting.
    const bool reseed = s.seed != _settings.seed;
    _settings = s;
    if (reseed) _random.reset();  // the next draw starts the new seed's sequence
    return {};
}

void ParticleBurst::SetPose(const Vec3& position, const Quat& rotation) {
    _position = position;
    _rotation = rotation;
}

float ParticleBurst::Uniform(float lo, float hi) {
    if (!_random) _random.emplace(_settings.seed);
    return std::uniform_real_distribution<float>(lo, hi)(*_random);
}

void ParticleBurst::Emit(int count) {
    const ParticleSettings& s = _settings;
    const Quat aim = _rotation * FromToRotation(vec3::Forward, glm::normalize(s.direction));
    const float cosCone = std::cos(s.coneAngle * kDeg2Rad);
    // Room for the whole burst at once, not one doubling after another.
    const size_t wanted = std::min(_particles.size() + size_t(std::max(count, 0)),
                                   size_t(std::max(s.maxParticles, 0)));
    if (wanted > _particles.capacity()) _particles.reserve(wanted);
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < s.maxParticles; ++i) {
        // Uniform over the spherical cap round +z, then turned onto the emit direction.
        const float z = Uniform(cosCone, 1);
        const float phi = Uniform(0, 2 * kPi);
        // The max guards the root against a slightly negative value from rounding.
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        const Vec3 dir = aim * Vec3(r * std::cos(phi), r * std::sin(phi), z);
        Particle p;
        p.position = _position;
        if (s.emitRadius > 0) {
            Vec3 offset;
            // Draws points in a cube until one lies in the unit ball, which keeps the density
            // even. The number of draws therefore varies from particle to particle.
            do offset = {Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
            while (glm::dot(offset, offset) > 1);
            p.position += offset * s.emitRadius;
        }
        // A start speed of 5 with variation 0.3 gives 3.5 to 6.5.
        p.velocity = dir * s.startSpeed * Uniform(1 - s.speedVariation, 1 + s.speedVariation);
        p.lifetime = s.lifetime * Uniform(1 - s.lifetimeVariation, 1 + s.lifetimeVariation);
        // A variation of 1 lets the factor reach 0; the floor keeps the divisor in Update above
        // zero.
        p.lifetime = std::max(p.lifetime, 1e-3f);
        p.size = s.startSize;
        p.color = s.startColor;
        _particles.push_back(p);
    }
}

void ParticleBurst::Update(float dt) {
    const ParticleSettings& s = _settings;
    const Vec3 gravity{0, -kGravity * s.gravity, 0};
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which is cheap but does not keep order. `i` stays
            // put, because the particle moved in has not been updated yet.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity changes before position, so the new speed already counts in this step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.size = engine::Lerp(s.startSize, s.endSize, t);
        p.color = engine::Lerp(s.startColor, s.endColor, t);
        ++i;
    }
}

}  // namespace engine
