// Throw-away asset folders for the bad-file tests: empty ones, or an overlay of the built pack
// (a link to each of its files) in which single files are swapped for bad ones; and the
// special files themselves.
#pragma once

#include <cstddef>
#include <string>

namespace badassets {

class AssetFolder {
  public:
    // Empty, or with a link to every file of the built asset pack.
    enum class Start { Empty, PackOverlay };
    // Where: the system's temporary folder, or memory (/dev/shm where it can be written) for
    // tests that make many folders and whose game flushes its store with fsync each time.
    enum class Place { Temporary, Memory };
    explicit AssetFolder(Start start = Start::Empty, Place place = Place::Temporary);
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Ends with '/'.
    const std::string& root() const { return root_; }
    std::string path(const std::string& name) const { return root_ + name; }

    // Each of these first removes whatever the name held (an overlay's link, say).
    void remove(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;
    void copyFixture(const std::string& fixture, const std::string& name) const;
    void makeFifo(const std::string& name) const;
    void linkTo(const std::string& name, const std::string& target) const;

  private:
    std::string root_;
};

std::string readFixture(const std::string& name);

// Kinds of file that are not what a loader should read.
enum class Special {
    Fifo,       // open() for reading would block until a writer comes
    Endless,    // a link to /dev/zero
    Oversized,  // a valid file padded to one byte over the loader's limit
};
const char* nameOf(Special s);

// Puts the special file at name; Oversized pads valid (with spaces for text, zeros otherwise)
// to limit + 1 bytes.
void makeSpecial(const AssetFolder& folder, const std::string& name, Special kind,
                 const std::string& valid, size_t limit, bool text);

}  // namespace badassets
