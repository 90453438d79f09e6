// Text from a file as it goes into a log line: quoted, on one line and short, whatever the file
// held (line breaks, control bytes, megabytes of it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// "text" with control bytes written as \xNN, cut after maxShown bytes ("text"...).
std::string quotedForLog(std::string_view text, size_t maxShown = 40);

}  // namespace eng
