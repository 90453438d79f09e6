// Finds the asset names that the game's source code loads: the string literals that end in an
// asset extension, with "%d" / "%s" formats expanded over the values the game can produce.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assets_test {

// Every string literal of a C++ source text, in order, with comments skipped and the simple
// escapes resolved. Raw strings are included.
std::vector<std::string> stringLiterals(const std::string& source);

// The literal arguments of calls to `function("...")` in a C++ source text.
std::vector<std::string> literalArguments(const std::string& source, const std::string& function);

struct ScanResult {
    std::map<std::string, std::string> names;  // asset name -> a source file that loads it
    std::set<std::string> unexpanded;          // formats without a documented range
    std::set<std::string> textKeys;            // keys passed to the text lookup
    size_t filesRead = 0;
};

// Reads every .cpp and .h file under the given folders of the source tree.
ScanResult scanGameSources(const std::string& sourceRoot, const std::vector<std::string>& folders);

// The names a literal stands for: itself, or the expansion of its format. False when the
// literal is a format whose range is not documented.
bool expandAssetName(const std::string& literal, std::vector<std::string>& names);

}  // namespace assets_test
