// Throw-away writable folders for the fault tests, in memory where /dev/shm can be written
// (the game syncs every save, which a loaded disk makes slow), and their files as bytes.
#pragma once

#include <map>
#include <string>

namespace faults {

// Regular files of a folder by name, with their bytes.
using Files = std::map<std::string, std::string>;

std::string readFile(const std::string& path);
Files filesIn(const std::string& folder);
void writeFiles(const std::string& folder, const Files& files);

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends with '/'.
    const std::string& root() const { return root_; }
    std::string path(const std::string& name) const { return root_ + name; }
    // Writes the files (the folder is empty before).
    void fill(const Files& files) const;
    Files files() const;

  private:
    std::string root_;
};

}  // namespace faults
