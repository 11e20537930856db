#pragma once
// Seedable random numbers, the same sequence on every machine for the same seed.
#include <cstdint>

namespace rl {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }  // the last seed set
    std::uint32_t next();
    // In [0, 1).
    float value();
    // Float in [min, max] (either order); int in [min, max) like a die.
    float range(float min, float max);
    int range(int min, int max);

  private:
    std::uint64_t state_ = 0;
    std::uint64_t seed_ = 1;
};

}  // namespace rl
