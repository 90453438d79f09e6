// Runs an external program with an argument vector through posix_spawn: no shell ever sees
// the arguments, so names with spaces, quotes or semicolons pass through unchanged.
#pragma once

#include <string>
#include <vector>

namespace pack {

class Process {
  public:
    // The full path of a program found in PATH, or empty.
    static std::string find(const std::string& program);
    // Runs argv (argv[0] a full path) with stdout discarded; true when it exits with 0.
    // What the program wrote to stderr (the first few kilobytes) lands in errorText.
    static bool run(const std::vector<std::string>& argv, std::string* errorText = nullptr);
};

}  // namespace pack
