// flock(2) is tied to the open file, so a crash or a kill frees the lock with no stale file to
// clean; the file itself stays, empty of meaning once unlocked.
#include "platform/services/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services/file_write.h"

namespace eng {

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::string& folder) {
    const std::string dir = withSlash(folder);
    const std::string path = dir + kFileName;
    // Never through a link: the lock must be a file of this folder.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    if (fd_ < 0 && (errno == ELOOP || errno == EISDIR)) {
        // Something planted at the name: a link goes (it is only a name in our folder), a
        // folder is set aside; then once more.
        std::vector<std::string> notes;
        std::string ignored;
        if (errno == ELOOP) ::unlink(path.c_str());
        if (makeWayFor(path, notes, ignored))
            fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    }
    // A lock file already there can be locked through a read-only descriptor too.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS))
        fd_ = ::open(path.c_str(), O_RDONLY | flags);
    if (fd_ < 0) {
        why_ =
            "cannot lock the data folder " + dir + " (" + path + ": " + std::strerror(errno) + ")";
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        why_ = "cannot lock the data folder " + dir + " (" + path + " is not a regular file)";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) {
            state_ = State::Busy;
            why_ = "another copy of the game is playing on the data folder " + dir;
        } else {
            why_ = "cannot lock the data folder " + dir + " (" + std::strerror(e) + ")";
        }
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Held;
    removeStrayTemporaries(dir, ".png");
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
