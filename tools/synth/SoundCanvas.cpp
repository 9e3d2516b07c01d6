/*
 * Sums voices into one float buffer, shapes the total and hands it over. Sums are not clamped
 * while voices are added, so Normalize belongs after the last AddVoice. Take moves the samples
 * out, which makes it the final call.
 */
#include "SoundCanvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace synth {

namespace {
constexpr float kTailFade = 0.015f;

float SmoothFall(float x) {  // 1 at 0, 0 at 1, flat at both ends
    x = std::clamp(x, 0.0f, 1.0f);
    return 1 - x * x * (3 - 2 * x);
}
}  // namespace

SoundCanvas::SoundCanvas(int sampleRate, float seconds, bool loops)
    : _sampleRate(sampleRate),
      _loops(loops),
      _samples(size_t(std::lround(seconds * float(sampleRate))), 0.0f) {}

void SoundCanvas::AddVoice(float start, float duration,
                           const std::function<float(float t)>& voice) {
    const long first = std::lround(start * float(_sampleRate));
    const long count = std::lround(duration * float(_sampleRate));
    const long size = long(_samples.size());
    const float fade = std::min(kTailFade, duration / 4);
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        // The second modulo handles negative positions: with size 100, -3 stays -3, then becomes
        // 97.
        if (_loops)
            at = ((at % size) + size) % size;
        else if (at < 0 || at >= size)
            continue;
        const float t = float(i) / float(_sampleRate);
        // SmoothFall clamps its input, so gain stays 1 until the fade starts: a 0.04 s voice fades
        // over its last 0.01 s.
        _samples[size_t(at)] += voice(t) * SmoothFall((t - (duration - fade)) / fade);
    }
}

void SoundCanvas::Normalize(float peak) {
    float loudest = 0;
    for (float s : _samples) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale from and would divide by zero.
    if (loudest == 0) return;
    for (float& s : _samples) s *= peak / loudest;
}

void SoundCanvas::FadeOutEnd(float seconds) {
    assert(!_loops);
    const size_t count = std::min(_samples.size(), size_t(seconds * float(_sampleRate)));
    // Counting from i + 1 brings the last sample to exactly 0.
    for (size_t i = 0; i < count; ++i)
        _samples[_samples.size() - count + i] *= SmoothFall(float(i + 1) / float(count));
}

engine::PcmAudio SoundCanvas::Take() {
    return engine::PcmAudio{1, _sampleRate, std::move(_samples)};
}

}  // namespace synth
