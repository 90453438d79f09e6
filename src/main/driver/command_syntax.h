// The driver's line syntax: words separated by blanks, double quotes to keep blanks (and '#')
// inside a word, '#' outside quotes starting a comment; and strict number and flag parsing,
// so that a malformed argument is refused rather than half-read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glimmora {

struct SplitLine {
    std::vector<std::string> words;  // empty for a blank or comment-only line
    std::string error;               // set when the line cannot be split (open quote)
};

// Inside quotes, \" and \\ stand for a quote and a backslash.
SplitLine splitCommandLine(const std::string& line);

// Whole-text parses; nullopt on anything else (blanks, trailing junk, out of range).
std::optional<int64_t> parseInteger(const std::string& text);
std::optional<int32_t> parseInt32(const std::string& text);
// Finite numbers only.
std::optional<double> parseNumber(const std::string& text);
std::optional<float> parseFloat32(const std::string& text);
// "true" / "false" (and "1" / "0").
std::optional<bool> parseFlag(const std::string& text);
// Whether text is well-formed UTF-8 (no stray or overlong bytes, no surrogates), the test the
// JSON writer applies: text it would refuse could only be stored with its bytes replaced.
bool isValidUtf8(const std::string& text);

}  // namespace glimmora
