/*
 * Workers draw indices from one shared atomic counter, so slow jobs do not hold up the rest; the
 * call returns after all have finished.
 */
#include "work_pool.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace pack {

void parallelFor(size_t count, unsigned threads, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    // The caller is one of the n workers.
    const unsigned n = std::max(1u, std::min<unsigned>(threads, unsigned(count)));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < n; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
}

}  // namespace pack
