// O_NONBLOCK makes open() return at once on a FIFO without a writer; fstat on the descriptor
// then refuses it. A regular file ignores the flag. The size is checked again while reading,
// since a file may grow after fstat.
#include "platform/services/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {

namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

FileBytes failure(std::string why, bool missing = false) {
    FileBytes out;
    out.missing = missing;
    out.error = std::move(why);
    return out;
}

std::string tooLarge(size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

FileBytes read(const std::string& path, size_t wanted, size_t maxBytes) {
    // A cheap look first keeps open() away from device nodes altogether; the descriptor's own
    // fstat below is what counts.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int e = errno;
        return failure(std::strerror(e), e == ENOENT || e == ENOTDIR);
    }
    if (!S_ISREG(st.st_mode)) return failure("not a regular file");

    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int e = errno;
        return failure(std::strerror(e), e == ENOENT || e == ENOTDIR);
    }
    if (::fstat(fd.get(), &st) != 0) return failure(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return failure("not a regular file");
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return failure(tooLarge(maxBytes));

    // Whole files are read to one byte past the limit, to tell one that grew since fstat.
    const bool whole = wanted >= maxBytes;
    const size_t cap = whole ? maxBytes + 1 : wanted;
    FileBytes out;
    out.bytes.resize(std::min(cap, static_cast<size_t>(st.st_size) + 1));
    size_t got = 0;
    while (got < cap) {
        if (got == out.bytes.size()) out.bytes.resize(std::min(cap, got * 2));
        const ssize_t n = ::read(fd.get(), out.bytes.data() + got, out.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (whole && got > maxBytes) return failure(tooLarge(maxBytes));
    out.bytes.resize(got);
    out.ok = true;
    return out;
}

}  // namespace

FileBytes readRegularFile(const std::string& path, size_t maxBytes) {
    return read(path, maxBytes, maxBytes);
}

FileBytes readRegularFileHead(const std::string& path, size_t headBytes, size_t maxBytes) {
    return read(path, headBytes, maxBytes);
}

}  // namespace eng
