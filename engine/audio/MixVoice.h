#pragma once
#include <cstdint>

namespace engine {

class ClipSamples;

// The mixing thread's half of a voice: where it is in its clip and at what gains. Used only by
// the thread that mixes; never allocates.
class MixVoice {
public:
    // Gain changes, stops and pauses glide over this many output frames so they do not click.
    static constexpr int kRampFrames = 128;
    static constexpr uint64_t kUnitStep = uint64_t(1) << 32;
    static constexpr uint32_t kEndedFrame = 0xFFFFFFFF;

    // step: clip frames per output frame in 32.32 fixed point (kUnitStep at the mixer's rate).
    void SetClip(const ClipSamples* samples, uint32_t frames, int channels, uint64_t step);
    void Clear();
    void Play(uint32_t serial);
    void Stop();
    void Pause();
    void Unpause();
    void SetLoop(bool loop) { _loop = loop; }
    void SetGains(float left, float right);

    // Adds this voice's next `frames` frames into an interleaved stereo buffer.
    void Render(float* out, int frames);

    // serial << 32 | frame in the clip, or kEndedFrame once a play ran off the clip's end.
    uint64_t Status() const;
    uint64_t& PublishedStatus() { return _published; }

private:
    enum class State : uint8_t { Idle, Playing, Stopping, Pausing, Paused, Ended };

    bool Sounding() const {
        return _state == State::Playing || _state == State::Stopping || _state == State::Pausing;
    }
    void StartRamp(float left, float right);
    void FinishFade();
    // Whether the clip frames the next `frames` output frames read are converted.
    bool Converted(int frames);
    void RenderRun(float* out, int frames, float stepLeft, float stepRight);
    // Goes on through frames whose samples are not there yet, unheard.
    void SkipRun(int frames, float stepLeft, float stepRight);
    template <int Channels, bool Exact>
    void RenderRunAs(float* out, int frames, float stepLeft, float stepRight);

    const ClipSamples* _clip = nullptr;
    const float* _samples = nullptr;
    uint32_t _frames = 0;
    int64_t _converted = 0;  // of _clip's frames, as last seen
    int _channels = 1;
    uint64_t _step = kUnitStep;
    uint64_t _position = 0;  // 32.32 fixed point, in clip frames
    uint32_t _serial = 0;
    State _state = State::Idle;
    bool _loop = false;
    float _wantLeft = 1, _wantRight = 1;  // the gains asked for
    float _left = 1, _right = 1;          // the gains now
    float _toLeft = 1, _toRight = 1;      // where the ramp goes
    int _rampLeft = 0;                    // frames to go on the ramp
    uint64_t _published = ~uint64_t(0);
};

}  // namespace engine
