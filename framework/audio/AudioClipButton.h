#pragma once
#include "engine/audio/AudioClip.h"
#include "framework/ui/ButtonAction.h"

namespace dravent {

// Plays its clip once on a new pooled stream, after stopping every stream that holds the clip:
// pressed again while the clip plays, it starts it over.
class AudioClipButton : public ButtonAction {
    ENGINE_COMPONENT(AudioClipButton)
public:
    void Reflect(engine::FieldVisitor& v) override;
    void OnClick() override;

    void SetAudioClip(engine::AudioClip* clip) { _audioClip = clip; }

private:
    engine::Ref<engine::AudioClip> _audioClip;
};

}  // namespace dravent
