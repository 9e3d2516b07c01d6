#pragma once
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderComponent.h"

namespace engine {

// Bursts of billboard particles from its object's pose, simulated every frame in world space.
class ParticleSystem final : public RenderComponent {
    ENGINE_COMPONENT(ParticleSystem)
public:
    void Reflect(FieldVisitor& v) override;
    // Every settings field is reflected: the settings are copied whole.
    void CopyDataFrom(const ParticleSystem& from, const ObjectRemap& remap);

    // Refused settings are logged and the old ones kept.
    void SetSettings(const ParticleSettings& settings);
    const ParticleSettings& Settings() const { return _burst.Settings(); }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    void Play();  // one burst of the settings' count
    void Emit(int count);
    void Clear() { _burst.Clear(); }
    bool IsAlive() const { return _burst.IsAlive(); }
    const ParticleBurst& Burst() const { return _burst; }

    void Gather(DrawList& list) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnTick() override;

protected:
    bool UsesDefaultMaterial() const override { return true; }

private:
    ParticleSettings _fields;  // as loaded; checked into the burst on creation
    ParticleBurst _burst;
    bool _playOnAwake = false;
};

}  // namespace engine
