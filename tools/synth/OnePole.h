#pragma once
#include <cmath>
#include <numbers>

namespace synth {

// The gentlest filter there is: 6 dB per octave above (low pass) or below (high pass) cutoff.
class OnePole {
public:
    OnePole(float cutoffHz, int sampleRate)
        : _a(1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * cutoffHz / float(sampleRate))) {}

    float LowPass(float x) { return _y += _a * (x - _y); }
    float HighPass(float x) { return x - LowPass(x); }

private:
    float _a;
    float _y = 0;
};

}  // namespace synth
