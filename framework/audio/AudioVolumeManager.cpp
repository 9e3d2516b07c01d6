#include "framework/audio/AudioVolumeManager.h"

#include "engine/core/World.h"

namespace dravent {

namespace {
AudioVolumeManager* gInstance = nullptr;
}

IAudioVolumeManager* AudioVolumeManager::Instance() {
    return gInstance;
}

void AudioVolumeManager::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_settings", _settings);
}

void AudioVolumeManager::OnCreate() {
    if (gInstance && gInstance != this) {
        GetWorld().Destroy(&Owner());
        return;
    }
    gInstance = this;
    GetWorld().KeepAcrossScenes(Owner());
}

void AudioVolumeManager::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

}  // namespace dravent
