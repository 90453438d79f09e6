// xoshiro256** seeded through splitmix64. Integer ranges use rejection sampling so every value
// is equally likely; nothing here depends on the standard library's distributions, whose
// output differs between implementations.
#include "platform/services/random.h"

namespace eng {

namespace {

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed_(uint64_t s) {
    for (auto& word : state_) word = splitmix64(s);
}

int Random::uniformInt(int lo, int hi) {
    if (hi <= lo) return lo;
    // Width of the range minus one; fits in 32 bits even for the full int range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    const uint64_t range = span + 1;  // at most 2^32
    // Largest multiple of range that fits in 2^64; values at or above it are rejected.
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % range + 1) % range;
    uint64_t r;
    do {
        r = next();
    } while (r > limit);
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(r % range));
}

}  // namespace eng
