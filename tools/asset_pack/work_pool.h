// Runs independent jobs on a few threads.
#pragma once

#include <cstddef>
#include <functional>

namespace pack {

// Calls job(i) for every i below count, spread over up to `threads` threads.
void parallelFor(size_t count, unsigned threads, const std::function<void(size_t)>& job);

}  // namespace pack
