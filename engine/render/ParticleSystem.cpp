/*
 * Ties a ParticleBurst to a scene object: its stored fields, pose, clock and draw list. Loading
 * and copying fill `_fields` only; OnCreate passes them through the burst's check, and from then
 * on the burst's own settings drive emission. OnCreate must therefore run before the first Play
 * for loaded values to count.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"

namespace engine {

void ParticleSystem::Reflect(FieldVisitor& v) {
    RenderComponent::Reflect(v);
    Field(v, "playOnAwake", _playOnAwake);
    Field(v, "startSpeed", _fields.startSpeed);
    Field(v, "speedVariation", _fields.speedVariation);
    Field(v, "direction", _fields.direction);
    Field(v, "coneAngle", _fields.coneAngle);
    Field(v, "gravity", _fields.gravity);
    Field(v, "lifetime", _fields.lifetime);
    Field(v, "lifetimeVariation", _fields.lifetimeVariation);
    Field(v, "startSize", _fields.startSize);
    Field(v, "endSize", _fields.endSize);
    Field(v, "startColor", _fields.startColor);
    Field(v, "endColor", _fields.endColor);
    Field(v, "emitRadius", _fields.emitRadius);
    Field(v, "burstCount", _fields.burstCount);
    Field(v, "maxParticles", _fields.maxParticles);
    Field(v, "seed", _fields.seed);
}

// Live particles and the random sequence are not copied; the copy's burst receives the settings in
// its OnCreate.
void ParticleSystem::CopyDataFrom(const ParticleSystem& from, const ObjectRemap& remap) {
    RenderComponent::CopyDataFrom(from, remap);
    _playOnAwake = from._playOnAwake;
    _fields = from._fields;
}

void ParticleSystem::SetSettings(const ParticleSettings& settings) {
    if (auto ok = _burst.SetSettings(settings); !ok) {
        GetWorld().Log().Error("ParticleSystem '" + Owner().Name() + "': " + ok.ErrorMessage());
        return;
    }
    // Reached only after acceptance, so a refused change is not written into the reflected fields.
    _fields = settings;
}

void ParticleSystem::OnCreate() {
    SetSettings(_fields);
}

void ParticleSystem::OnEnable() {
    RenderComponent::OnEnable();
    if (_playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Reads the burst's settings, not `_fields`, which may still hold loaded values that were
    // refused.
    Emit(_burst.Settings().burstCount);
}

void ParticleSystem::Emit(int count) {
    // The pose is taken at each emission; particles already flying do not follow the object.
    _burst.SetPose(GetTransform().Position(), GetTransform().Rotation());
    _burst.Emit(count);
}

void ParticleSystem::OnTick() {
    if (_burst.IsAlive()) _burst.Update(GetWorld().GetTime().DeltaTime());
}

void ParticleSystem::Gather(DrawList& list) {
    if (!_burst.IsAlive()) return;
    // The list receives the burst's address, so this component must outlive the list's use.
    list.particles.push_back({&_burst, SharedMaterial(), static_cast<uint32_t>(Owner().Layer())});
}

}  // namespace engine
