// Reading a whole file that must be a regular file of bounded size. A link to a device, a FIFO,
// a folder or an oversized file is refused without blocking and without reading it, so a bad
// file in the data folder cannot hang or exhaust the game.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

enum class FileReadStatus {
    Ok,
    Missing,     // nothing at the path (or a link to nothing)
    NotRegular,  // a folder, FIFO, socket or device (also through a link)
    TooLarge,    // more than the limit
    Failed,      // could not be opened or read (permissions, I/O error)
};

struct FileRead {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes;  // the contents when status is Ok
    std::string why;    // what was wrong otherwise, for a log line
};

// The file's contents when it is a regular file of at most maxBytes bytes.
FileRead readRegularFile(const std::string& path, size_t maxBytes);

}  // namespace eng
