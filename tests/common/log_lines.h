// Comparing the log of a run with the log of a clean run, for tests shared by several test
// programs (header only: tests/common builds no program of its own).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testcommon {

// The lines of run that clean did not have (each as many times as it is new).
inline std::vector<std::string> newLines(const std::vector<std::string>& clean,
                                         const std::vector<std::string>& run) {
    std::map<std::string, int> seen;
    for (const std::string& l : clean) ++seen[l];
    std::vector<std::string> added;
    for (const std::string& l : run)
        if (seen[l]-- <= 0) added.push_back(l);
    return added;
}

}  // namespace testcommon
