// Reading whole files that may have been swapped for something else: a FIFO (open() would block
// for ever), a link to /dev/zero (no end), a folder or an oversized download. Only regular files
// up to a size limit are read; the check is made on the opened descriptor, so a swap between
// the check and the read cannot slip through.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

struct FileBytes {
    bool ok = false;
    bool missing = false;  // no such file (or folder on the way): many callers expect that
    std::string bytes;
    std::string error;  // why not, one short phrase ("not a regular file", "larger than ...")
};

// The whole file at path, when it is a regular file (links followed) of at most maxBytes.
FileBytes readRegularFile(const std::string& path, size_t maxBytes);

// The first headBytes of such a file (fewer when it is shorter); the whole file must still be
// regular and within maxBytes.
FileBytes readRegularFileHead(const std::string& path, size_t headBytes, size_t maxBytes);

}  // namespace eng
