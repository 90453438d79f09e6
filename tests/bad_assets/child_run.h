// Runs a piece of a test in a child process with bounds, so a regression that blocks (a FIFO
// opened for reading) or reads without end (/dev/zero) fails the test instead of hanging it or
// taking the machine's memory.
#pragma once

#include <functional>
#include <string>

namespace badassets {

struct ChildRun {
    bool finished = false;  // the body returned and the child exited normally
    std::string how;        // otherwise how the child ended ("killed by signal 14", ...)
    std::string output;     // what the body returned
};

// The child is killed by an alarm after kSeconds, and may map at most kExtraBytes more than
// it had at the start; the parent waits for it to end. The alarm only catches a body that
// blocks for good: a huge image takes several seconds in the sanitizer build on two busy cores,
// so it is set far beyond that.
inline constexpr unsigned kSeconds = 120;
inline constexpr unsigned long long kExtraBytes = 2ull << 30;

ChildRun runInChild(const std::function<std::string()>& body);

}  // namespace badassets
