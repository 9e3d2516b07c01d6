/*
 * Moves one voice through its clip and adds it to the stereo output, hiding cuts behind short gain
 * ramps. Stop and Pause on a sounding voice only start a ramp to silence; Render keeps sounding it
 * until the ramp ends, and FinishFade then changes the state. Render splits its work into runs
 * that end where the clip, the ramp or the buffer does. For each run Converted tells whether the
 * samples exist, and RenderRun adds them or SkipRun passes over them.
 */
#include "engine/audio/MixVoice.h"

#include <algorithm>

#include "engine/audio/ClipSamples.h"

namespace engine {

// Takes effect at once, without a fade, and leaves the voice idle at frame 0.
void MixVoice::SetClip(const ClipSamples* samples, uint32_t frames, int channels, uint64_t step) {
    _clip = samples;
    _samples = samples ? samples->Data() : nullptr;
    _frames = samples ? frames : 0;
    _converted = samples ? samples->Ready() : 0;
    _channels = channels;
    _step = step;
    _position = 0;
    _state = State::Idle;
}

void MixVoice::Clear() {
    SetClip(nullptr, 0, 1, kUnitStep);
    _loop = false;
}

void MixVoice::Play(uint32_t serial) {
    _serial = serial;
    _position = 0;
    // Starts at the wanted gains and drops any ramp left over from an earlier fade.
    _left = _toLeft = _wantLeft;
    _right = _toRight = _wantRight;
    _rampLeft = 0;
    // Without a clip the play ends at once, so Status reports kEndedFrame for its serial.
    _state = _samples ? State::Playing : State::Ended;
}

void MixVoice::Stop() {
    if (Sounding()) {
        _state = State::Stopping;
        StartRamp(0, 0);
    } else {
        _state = State::Idle;
        _position = 0;
    }
}

void MixVoice::Pause() {
    if (_state != State::Playing) return;
    _state = State::Pausing;
    StartRamp(0, 0);
}

void MixVoice::Unpause() {
    // A pause that is still fading can be taken back: the ramp turns round from the gain reached
    // so far.
    if (_state != State::Paused && _state != State::Pausing) return;
    _state = State::Playing;
    StartRamp(_wantLeft, _wantRight);
}

void MixVoice::SetGains(float left, float right) {
    _wantLeft = left;
    _wantRight = right;
    // A fade to silence must not be redirected; the wanted gains wait for Unpause or Play.
    if (_state == State::Playing) StartRamp(left, right);
}

void MixVoice::StartRamp(float left, float right) {
    _toLeft = left;
    _toRight = right;
    _rampLeft = kRampFrames;
}

void MixVoice::FinishFade() {
    if (_state == State::Stopping) {
        _state = State::Idle;
        _position = 0;
    } else if (_state == State::Pausing) {
        _state = State::Paused;
    }
}

uint64_t MixVoice::Status() const {
    // Serial 3 at frame 100 gives 0x0000000300000064.
    uint32_t frame = _state == State::Ended ? kEndedFrame : uint32_t(_position >> 32);
    return (uint64_t(_serial) << 32) | frame;
}

void MixVoice::Render(float* out, int frames) {
    const uint64_t end = uint64_t(_frames) << 32;
    int done = 0;
    while (done < frames && Sounding()) {
        if (_position >= end) {
            if (_loop && _frames > 0) {
                // The remainder keeps the overshoot: in a 100-frame clip, position 100.5 goes on
                // at 0.5.
                _position %= end;
            } else {
                _state = _state == State::Stopping ? State::Idle : State::Ended;
                _position = 0;
                break;
            }
        }
        // Rounded up, as a frame starting before the end still counts: 2.5 clip frames left at a
        // step of 1 give 3 output frames. _step must not be zero.
        uint64_t toEnd = (end - _position + _step - 1) / _step;
        int run = int(std::min<uint64_t>(uint64_t(frames - done), toEnd));
        const bool converted = Converted(run);
        if (_rampLeft > 0) {
            run = std::min(run, _rampLeft);
            float stepLeft = (_toLeft - _left) / float(_rampLeft);
            float stepRight = (_toRight - _right) / float(_rampLeft);
            converted ? RenderRun(out + 2 * done, run, stepLeft, stepRight)
                      : SkipRun(run, stepLeft, stepRight);
            _rampLeft -= run;
            if (_rampLeft == 0) {
                // Set outright, because repeated float additions may miss the target slightly.
                _left = _toLeft;
                _right = _toRight;
                FinishFade();
            }
        } else {
            converted ? RenderRun(out + 2 * done, run, 0, 0) : SkipRun(run, 0, 0);
        }
        done += run;
    }
}

bool MixVoice::Converted(int frames) {
    // The last frame read and its interpolation partner (a loop's partner, frame 0, came first).
    const uint64_t last = _position + uint64_t(frames - 1) * _step;
    // If the last position is in frame 10, frames 10 and 11 are read, so 12 must be ready.
    const int64_t needed = std::min<int64_t>(int64_t(last >> 32) + 2, _frames);
    if (needed <= _converted) return true;
    _converted = _clip->Prepare(needed);
    // Short only while another thread converts this clip (one asking for all of it at once).
    return needed <= _converted;
}

void MixVoice::SkipRun(int frames, float stepLeft, float stepRight) {
    // Position and gains move as if the run had sounded, so the voice keeps time and its ramp ends
    // when due.
    _position += uint64_t(frames) * _step;
    _left += stepLeft * float(frames);
    _right += stepRight * float(frames);
}

void MixVoice::RenderRun(float* out, int frames, float stepLeft, float stepRight) {
    const bool exact = _step == kUnitStep;
    if (_channels == 2) {
        exact ? RenderRunAs<2, true>(out, frames, stepLeft, stepRight)
              : RenderRunAs<2, false>(out, frames, stepLeft, stepRight);
    } else {
        exact ? RenderRunAs<1, true>(out, frames, stepLeft, stepRight)
              : RenderRunAs<1, false>(out, frames, stepLeft, stepRight);
    }
}

// Every frame of the run lies inside the clip; only the interpolation partner may wrap.
template <int Channels, bool Exact>
void MixVoice::RenderRunAs(float* out, int frames, float stepLeft, float stepRight) {
    const float* samples = _samples;
    const uint64_t step = _step;
    const uint32_t last = _frames - 1;
    uint64_t position = _position;
    float left = _left, right = _right;
    for (int i = 0; i < frames; ++i) {
        const uint32_t at = uint32_t(position >> 32);
        const float* a = samples + size_t(at) * Channels;
        float sl, sr;
        if constexpr (Exact) {
            sl = a[0];
            // For mono this is a[0] again, so both ears get the same sample.
            sr = a[Channels - 1];
        } else {
            const uint32_t next = at < last ? at + 1 : (_loop ? 0 : last);
            const float* b = samples + size_t(next) * Channels;
            const float t = float(position & 0xFFFFFFFF) * (1.0f / 4294967296.0f);
            sl = a[0] + (b[0] - a[0]) * t;
            sr = a[Channels - 1] + (b[Channels - 1] - a[Channels - 1]) * t;
        }
        // Step first, so a ramp lands on its target on its last frame.
        left += stepLeft;
        right += stepRight;
        out[2 * i] += sl * left;
        out[2 * i + 1] += sr * right;
        position += step;
    }
    _position = position;
    _left = left;
    _right = right;
}

}  // namespace engine
