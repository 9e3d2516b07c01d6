#pragma once
#include <functional>
#include <vector>

#include "engine/audio/PcmAudio.h"

namespace synth {

// A mono buffer that sounds are drawn onto, one voice at a time. A looping canvas wraps voices
// that run past its end back to its start, so the loop's seam is as smooth as its middle.
class SoundCanvas {
public:
    SoundCanvas(int sampleRate, float seconds, bool loops);

    int SampleRate() const { return _sampleRate; }
    float Seconds() const { return float(_samples.size()) / float(_sampleRate); }

    // Adds voice(t), t in seconds from the voice's start, over [start, start + duration). The
    // last few milliseconds fade to zero so that a cut-off tail never clicks.
    void AddVoice(float start, float duration, const std::function<float(float t)>& voice);

    // Scales the whole sound so that its loudest sample is `peak`.
    void Normalize(float peak);
    // A non-looping sound ends on silence: fades its last `seconds` out.
    void FadeOutEnd(float seconds);

    engine::PcmAudio Take();

private:
    int _sampleRate;
    bool _loops;
    std::vector<float> _samples;
};

}  // namespace synth
