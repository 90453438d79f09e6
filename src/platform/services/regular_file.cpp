// Regular files only: stat first (a FIFO must never be opened: open() itself would block), then
// open without blocking and check again on the descriptor, in case the path changed meanwhile.
#include "platform/services/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}

// Nothing at the path, as opposed to something there that cannot be read.
FileReadStatus openFailure(int error) {
    return error == ENOENT || error == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed;
}

FileRead refused(FileReadStatus status, std::string why) {
    FileRead r;
    r.status = status;
    r.why = std::move(why);
    return r;
}

FileRead checkKind(const struct stat& st, size_t maxBytes) {
    if (!S_ISREG(st.st_mode)) return refused(FileReadStatus::NotRegular, kindOf(st.st_mode));
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return refused(FileReadStatus::TooLarge,
                       std::to_string(st.st_size) + " bytes, over " + std::to_string(maxBytes));
    FileRead r;
    r.status = FileReadStatus::Ok;
    return r;
}

}  // namespace

FileRead readRegularFile(const std::string& path, size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return refused(openFailure(errno), std::strerror(errno));
    }
    if (FileRead kind = checkKind(st, maxBytes); kind.status != FileReadStatus::Ok) return kind;

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return refused(openFailure(errno), std::strerror(errno));
    }
    FileRead r;
    if (::fstat(fd, &st) != 0) {
        r = refused(FileReadStatus::Failed, std::strerror(errno));
    } else {
        r = checkKind(st, maxBytes);
    }
    if (r.status == FileReadStatus::Ok) {
        // Read on past the size fstat gave, so a file that grew meanwhile is still refused.
        std::string bytes;
        bytes.reserve(static_cast<size_t>(st.st_size));
        char chunk[4096];
        while (bytes.size() <= maxBytes) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = refused(FileReadStatus::Failed, std::strerror(errno));
                break;
            }
            if (n == 0) break;
            bytes.append(chunk, static_cast<size_t>(n));
        }
        if (r.status == FileReadStatus::Ok && bytes.size() > maxBytes) {
            r = refused(FileReadStatus::TooLarge, "over " + std::to_string(maxBytes) + " bytes");
        } else if (r.status == FileReadStatus::Ok) {
            r.bytes = std::move(bytes);
        }
    }
    ::close(fd);
    return r;
}

}  // namespace eng
