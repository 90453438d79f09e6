// Writing a whole file so that every failure is seen: each write, the sync and the close are
// checked (a full disk may only answer at the sync or the close).
#pragma once

#include <string>

namespace eng {

// Writes bytes to the open descriptor fd, syncs and closes it (closed also on failure). name
// is the file's name for the reason; false with why set ("cannot write NAME: ...") on failure.
bool writeSyncClose(int fd, const std::string& name, const std::string& bytes, std::string& why);

}  // namespace eng
