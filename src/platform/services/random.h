// The only source of randomness: a seedable generator with a fixed algorithm, so runs are
// reproducible on every platform and standard library.
#pragma once

#include <cstdint>

namespace eng {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { seed_(seed); }
    void reseed(uint64_t seed) { seed_(seed); }
    // Uniform integer in [lo, hi], both included (lo when hi < lo).
    int uniformInt(int lo, int hi);
    // Uniform in [0, 1). Top 53 bits give every double in [0, 1) on an even grid.
    double uniformReal() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // xoshiro256** (here, so the particles' many draws need no call).
    uint64_t next() {
        const uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

  private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    void seed_(uint64_t s);
    uint64_t state_[4];
};

}  // namespace eng
