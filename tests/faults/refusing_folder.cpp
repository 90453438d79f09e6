// unshare(CLONE_NEWNS) and mount(2), with the fallbacks.
#include "faults/refusing_folder.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "faults/scratch_folder.h"

namespace faults {

namespace {

// Whether creating and writing a file in the folder fails, as it must from now on.
bool refuses(const std::string& folder) {
    const std::string probe = folder + "/.probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return true;
    const bool wrote = ::write(fd, "x", 1) == 1;
    ::close(fd);
    ::unlink(probe.c_str());
    return !wrote;
}

// Its own view of the mounts, so that what it mounts goes with the process.
bool privateMounts() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool fillUp(const std::string& folder) {
    const int fd =
        ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    static const char block[4096] = {};
    for (;;) {
        const ssize_t n = ::write(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

}  // namespace

std::string makeRefusing(const std::string& folder, Refusal refusal) {
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (privateMounts()) {
        if (refusal == Refusal::ReadOnly) {
            if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
                    0 &&
                refuses(dir))
                return "a read-only bind mount";
        } else {
            // The folder's files, put back on the small file system mounted over them.
            const Files files = filesIn(dir);
            size_t bytes = 64 << 10;
            for (const auto& [name, content] : files) bytes += content.size() + 4096;
            const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
            if (::mount("glimmora-full", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                        options.c_str()) == 0) {
                writeFiles(dir, files);
                if (filesIn(dir) == files && fillUp(dir) && refuses(dir)) return "a full tmpfs";
            }
        }
    }
    if (refusal == Refusal::ReadOnly) {
        if (::geteuid() != 0 && ::chmod(dir.c_str(), 0555) == 0 && refuses(dir)) return "mode 0555";
        return {};
    }
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    if (::setrlimit(RLIMIT_FSIZE, &none) == 0 && refuses(dir)) return "RLIMIT_FSIZE 0";
    return {};
}

}  // namespace faults
