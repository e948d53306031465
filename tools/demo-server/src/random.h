#pragma once

#include <cstdint>
#include <initializer_list>

namespace demo {

// SplitMix64: tiny, fast and good enough for demo data; every stream is seeded from a hash of what
// it describes (seed, day, machine…) so that a day's figures never depend on which month is asked.
inline uint64_t mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

inline uint64_t hashOf(std::initializer_list<uint64_t> parts) {
    uint64_t h = 0x2545F4914F6CDD1Dull;
    for (const uint64_t p : parts) {
        h = mix64(h ^ p);
    }
    return h;
}

// A real in [0, 1) from 64 random bits.
inline double unitReal(uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double real() { return unitReal(next()); }
    // Uniform in [0, n).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // Uniform in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

private:
    uint64_t state_;
};

}  // namespace demo
