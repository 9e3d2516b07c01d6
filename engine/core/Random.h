#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The run's one shared random source. Seeded, a run is repeatable.
class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) : _engine(seed) {}
    void Seed(uint64_t seed) { _engine.seed(seed); }
    // Uniform integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Uniform float in [min, max].
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 _engine;
};

}  // namespace engine
