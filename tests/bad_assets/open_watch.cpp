// inotify, non-blocking: take() reads until the queue is empty.
#include "bad_assets/open_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace badassets {

OpenWatch::OpenWatch(const std::string& folder) {
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Closes are watched too, though not counted: inotify merges an event into an identical one
    // still queued, so opens of a file one after the other would count as one.
    if (fd_ >= 0) wd_ = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE);
}

OpenWatch::~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
}

std::map<std::string, int> OpenWatch::take() {
    std::map<std::string, int> opened;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len > 0 && (e->mask & IN_OPEN) && !(e->mask & IN_ISDIR)) ++opened[e->name];
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return opened;
}

}  // namespace badassets
