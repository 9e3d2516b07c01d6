#pragma once
// Ways to spoil a valid file: byte flips, truncation, insertions and, for JSON, swapped types,
// huge and non-finite numbers, deep nesting and long strings. Deterministic for a seed.
#include <cstdint>
#include <random>
#include <string>

namespace fuzz {

class Mutator {
public:
    explicit Mutator(uint64_t seed) : _random(seed) {}

    // One to three byte-level changes.
    std::string Bytes(std::string input);
    // A structural change to a JSON document when it parses, else a byte-level one.
    std::string Json(const std::string& input);

    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(_random); }

private:
    std::mt19937_64 _random;
};

}  // namespace fuzz
