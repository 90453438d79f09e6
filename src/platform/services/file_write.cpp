// write(2) until done, fsync(2), close(2).
#include "platform/services/file_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

bool writeSyncClose(int fd, const std::string& name, const std::string& bytes, std::string& why) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = "cannot write " + name + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        why = "cannot sync " + name + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        why = "cannot close " + name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace eng
