#pragma once
#include <cstdint>

namespace synth {

// White noise in [-1, 1) from a fixed seed: the same sounds on every run and every machine.
class Noise {
public:
    explicit Noise(uint64_t seed) : _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    float Next() { return float(NextBits() >> 40) / float(1 << 23) - 1.0f; }
    // Uniform in [lo, hi).
    float Between(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

private:
    uint64_t NextBits() {  // xorshift64*
        _state ^= _state >> 12;
        _state ^= _state << 25;
        _state ^= _state >> 27;
        return _state * 0x2545F4914F6CDD1Dull;
    }
    uint64_t _state;
};

}  // namespace synth
