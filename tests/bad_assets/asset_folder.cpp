// Folders under the system's temporary folder, removed with everything in them.
#include "bad_assets/asset_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace badassets {

namespace fs = std::filesystem;

AssetFolder::AssetFolder(Start start, Place place) {
    // Memory is only a preference: where /dev/shm is missing or not writable, the folder goes
    // under the system's temporary folder.
    const fs::path base = place == Place::Memory && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    std::string tmpl = (base / "glimmora-bad-assets-XXXXXX").string();
    // mkdtemp fills in the X's inside tmpl itself. The slash is added because path() only joins
    // strings; on failure root_ stays empty.
    if (::mkdtemp(tmpl.data())) root_ = tmpl + "/";
    EXPECT_FALSE(root_.empty()) << "cannot make a temporary folder";
    // With an empty root_ the links below would land in the current directory.
    if (start == Start::Empty || root_.empty()) return;
    const fs::path pack = std::string(GLIMMORA_BUILD_DIR) + "assets";
    std::error_code ec;
    // A pack folder that cannot be opened sets ec and yields no entries, so the loop is skipped
    // and the check after it reports the failure.
    for (const fs::directory_entry& e : fs::directory_iterator(pack, ec))
        if (e.is_regular_file()) fs::create_symlink(e.path(), root_ + e.path().filename().string());
    EXPECT_FALSE(ec) << "no asset pack at " << pack;
}

AssetFolder::~AssetFolder() {
    std::error_code ec;
    // remove_all deletes symbolic links without following them, so the built pack's files outlive
    // an overlay.
    if (!root_.empty()) fs::remove_all(root_, ec);
}

void AssetFolder::remove(const std::string& name) const {
    std::error_code ec;
    fs::remove_all(path(name), ec);
    // The parent folders are made again so that a name with subfolders can be created next.
    fs::create_directories(fs::path(path(name)).parent_path(), ec);
}

void AssetFolder::write(const std::string& name, const std::string& bytes) const {
    // Must come first: opening an overlay's link for writing would follow it and truncate the
    // built pack's own file.
    remove(name);
    std::ofstream(path(name), std::ios::binary) << bytes;
}

void AssetFolder::copyFixture(const std::string& fixture, const std::string& name) const {
    write(name, readFixture(fixture));
}

void AssetFolder::makeFifo(const std::string& name) const {
    // mkfifo fails on a name that exists.
    remove(name);
    EXPECT_EQ(::mkfifo(path(name).c_str(), 0600), 0) << name;
}

void AssetFolder::linkTo(const std::string& name, const std::string& target) const {
    remove(name);
    std::error_code ec;
    fs::create_symlink(target, path(name), ec);
    EXPECT_FALSE(ec) << name << " -> " << target;
}

std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(GLIMMORA_TEST_FIXTURES) + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* nameOf(Special s) {
    switch (s) {
        case Special::Fifo:
            return "FIFO";
        case Special::Endless:
            return "link to /dev/zero";
        case Special::Oversized:
            return "oversized";
    }
    return "?";
}

void makeSpecial(const AssetFolder& folder, const std::string& name, Special kind,
                 const std::string& valid, size_t limit, bool text) {
    switch (kind) {
        case Special::Fifo:
            folder.makeFifo(name);
            return;
        case Special::Endless:
            folder.linkTo(name, "/dev/zero");
            return;
        case Special::Oversized: {
            std::string bytes = valid;
            // With a limit of 10, a valid file of 4 bytes gets 7 of padding; one longer than 11
            // would be cut.
            bytes.resize(limit + 1, text ? ' ' : '\0');
            folder.write(name, bytes);
            return;
        }
    }
}

}  // namespace badassets
