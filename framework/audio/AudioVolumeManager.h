#pragma once
#include "engine/core/Component.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioVolumeManager.h"

namespace dravent {

// Holds the master layer that every stream listens to. One per run, kept across scene loads;
// a second one removes itself. Nothing persists the layer: each run starts at full volume.
class AudioVolumeManager final : public engine::Component, public IAudioVolumeManager {
    ENGINE_COMPONENT(AudioVolumeManager)
public:
    // The running service, or nullptr.
    static IAudioVolumeManager* Instance();

    void Reflect(engine::FieldVisitor& v) override;
    AudioSettingsLayer& Settings() override { return _settings; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    AudioSettingsLayer _settings;
};

}  // namespace dravent
