// Which files of a folder were opened, and how often, through inotify: the bad-asset sweep
// learns from a clean run which assets each scene really reads.
#pragma once

#include <map>
#include <string>

namespace badassets {

class OpenWatch {
  public:
    // Watches the files directly inside folder (not through links: opening a link reports on
    // the folder of its target).
    explicit OpenWatch(const std::string& folder);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool ok() const { return fd_ >= 0 && wd_ >= 0; }
    // The opens since the last take, by file name. The events of a finished open() are queued
    // before it returns, so everything the caller did before this call is in.
    std::map<std::string, int> take();

  private:
    int fd_ = -1, wd_ = -1;
};

}  // namespace badassets
