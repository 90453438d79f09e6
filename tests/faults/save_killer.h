// Kills a child process at a chosen moment of its writes into one folder. The child runs under
// ptrace; every system call that creates, writes, syncs, closes, links, renames or removes a
// file of the folder (or opens the folder itself, to sync it) is a "save call", and the kill
// comes as the chosen one is about to run: everything before it happened, it and everything
// after did not. Counting the save calls of an uncut run gives the moments there are.
#pragma once

#include <functional>
#include <string>

namespace faults {

// Called as each save call returns, with its number (counted as for killAt) and its line (as
// in TracedRun::calls). The child is stopped meanwhile, so the folder can be read as the call
// left it.
using CallHook = std::function<void(long call, const std::string& line)>;

struct TracedRun {
    bool traced = false;    // ptrace could be used here (otherwise nothing ran)
    bool finished = false;  // the child returned from its body and exited by itself
    bool killed = false;    // the child was killed at the chosen save call
    std::string how;        // how it ended, when neither
    long saveCalls = 0;     // save calls seen (the chosen one included)
    std::string calls;      // one line per save call: its name and the file's name
    std::string report;     // what the child wrote to its report descriptor
};

// prepare runs in the child before it is traced (it may take long: nothing there is counted);
// then body runs traced, writing whatever the parent should learn to report (a descriptor).
// killAt: kill at the entry of that save call (1 = the first); 0 = let the body finish.
// The child is also killed if it runs longer than kBoundSeconds of wall time, which only a
// hang can take.
TracedRun runKilledAt(const std::string& folder, long killAt, const std::function<void()>& prepare,
                      const std::function<void(int report)>& body,
                      const CallHook& returned = nullptr);

inline constexpr unsigned kBoundSeconds = 300;

// The same child without tracing (killAt is then meaningless): prepare, then body, bounded in
// time the same way. traced stays false; finished tells whether the body returned.
TracedRun runUntraced(const std::function<void()>& prepare,
                      const std::function<void(int report)>& body);

// Writes all of text to fd (the report).
void writeReport(int fd, const std::string& text);

}  // namespace faults
