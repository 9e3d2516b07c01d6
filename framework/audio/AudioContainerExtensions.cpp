/*
 * Finds the layer behind a container for the chainable setters, which skip their write when they
 * get null.
 */
#include "framework/audio/AudioContainerExtensions.h"

#include <cassert>

#include "framework/audio/AudioLog.h"

namespace dravent {

AudioSettingsLayer* AudioContainerExtensions::LayerOf(IAudioSettingsContainer* container) {
    if (!container) {
        AudioLog(engine::LogType::Warning, "Container not found.");
        return nullptr;
    }
    auto* layer = dynamic_cast<AudioSettingsLayer*>(&container->Settings());
    // With asserts compiled out, another layer type gives null and the write is dropped silently.
    assert(layer && "container layers are AudioSettingsLayer records");
    return layer;
}

}  // namespace dravent
