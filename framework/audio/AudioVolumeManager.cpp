/*
 * Publishes one master settings layer through a static pointer, claimed on creation and released
 * on destruction; users must expect null from Instance outside that span.
 */
#include "framework/audio/AudioVolumeManager.h"

#include "framework/util/ServiceInstance.h"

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
    ServiceInstance::Claim(gInstance, *this);
}

void AudioVolumeManager::OnDestroy() {
    ServiceInstance::Release(gInstance, *this);
}

}  // namespace dravent
