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
    // Uniform in [0, 1).
    double uniformReal();
    uint64_t next();

  private:
    void seed_(uint64_t s);
    uint64_t state_[4];
};

}  // namespace eng
