/*
 * Restarts a button's sound through the two shared audio managers: one finds the streams to stop,
 * the other builds the new one.
 */
#include "framework/audio/AudioClipButton.h"

#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStreamExtensions.h"
#include "framework/audio/AudioStreamManager.h"

namespace dravent {

void AudioClipButton::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "_audioClip", _audioClip);
}

void AudioClipButton::OnClick() {
    engine::AudioClip* clip = _audioClip.Get();
    IAudioGroupManager* groups = AudioGroupManager::Instance();
    IAudioStreamManager* streams = AudioStreamManager::Instance();
    // Checked together up front, so a missing manager doesn't leave the old streams stopped with
    // no replacement.
    if (!clip || !groups || !streams) return;
    for (IAudioStream* playing : groups->GetStreamsByClip(clip))
        AudioStreamExtensions::Stop(playing);
    streams->GetStreamBuilder().SetClip(clip).Play();
}

}  // namespace dravent
