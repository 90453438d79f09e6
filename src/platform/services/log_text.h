// Text from a file as it goes into a log line: on one line, valid UTF-8 and short, whatever the
// file held (line breaks, control bytes, bytes that are not text, megabytes of it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// "text" with control bytes and bytes outside valid UTF-8 written as \xNN, cut after maxShown
// bytes ("text"...).
std::string quotedForLog(std::string_view text, size_t maxShown = 40);

// The same escapes without quotes or cut, for messages that quote a file themselves (a JSON
// reader's parse error shows the bytes it stopped at).
std::string escapedForLog(std::string_view text);

}  // namespace eng
