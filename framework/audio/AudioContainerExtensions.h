#pragma once
#include <functional>
#include <type_traits>

#include "engine/tween/Tween.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioSettingsContainer.h"

namespace dravent {

// Chainable writes to the layer of any container (group, stream, master service), whose layer
// must be an AudioSettingsLayer. A missing container is logged ("Container not found.") and
// handed back as it is.
class AudioContainerExtensions {
public:
    using TweenerAction = std::function<void(engine::Tween&)>;

    template <class T>
    static T* SetVolume(T* container, float volume) {
        if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetVolume(volume);
        return container;
    }
    template <class T>
    static T* SetMute(T* container, bool mute) {
        if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetMute(mute);
        return container;
    }
    template <class T>
    static T* SetPause(T* container, bool pause) {
        if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetPause(pause);
        return container;
    }
    template <class T>
    static T* StopTween(T* container) {
        if (AudioSettingsLayer* layer = LayerOf(container)) layer->StopTween();
        return container;
    }
    // The action, when given, gets the new tween to add options or callbacks.
    template <class T>
    static T* TweenVolume(T* container, float volume, float duration,
                          const TweenerAction& tweenerAction = {}) {
        if (AudioSettingsLayer* layer = LayerOf(container)) {
            engine::Tween tween = layer->TweenVolume(volume, duration);
            if (tweenerAction) tweenerAction(tween);
        }
        return container;
    }

private:
    // Logs a missing container.
    static AudioSettingsLayer* LayerOf(IAudioSettingsContainer* container);
};

}  // namespace dravent
