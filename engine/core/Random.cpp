#include "engine/core/Random.h"

namespace rl {

// splitmix64 to spread the seed, then a PCG-style 64-bit LCG with an xorshift output.
void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = z ^ (z >> 31);
}

std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::value() {
    return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

float Random::range(float min, float max) {
    // Inclusive of both ends: 24 bits spread over [0, 1].
    float t = static_cast<float>(next() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * t;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return min + static_cast<int>(next() % span);
}

}  // namespace rl
