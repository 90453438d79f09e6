// mkdtemp under /dev/shm or the temporary folder; removed with everything in it.
#include "faults/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace faults {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ScratchFolder::ScratchFolder() {
    const fs::path base =
        ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "glimmora-faults-XXXXXX").string();
    // mkdtemp replaces the X's inside tmpl itself, hence the writable data(). On failure root_
    // stays empty and the expectation below reports it.
    if (::mkdtemp(tmpl.data())) root_ = tmpl + "/";
    EXPECT_FALSE(root_.empty()) << "cannot make a scratch folder";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // Owner rights are restored first, since entries cannot be removed from a folder left
    // read-only. Errors go to ec so the destructor does not throw.
    fs::permissions(root_, fs::perms::owner_all, ec);
    if (!root_.empty()) fs::remove_all(root_, ec);
}

Files filesIn(const std::string& folder) {
    Files out;
    std::error_code ec;
    // With ec, a folder that cannot be opened yields an empty map. Subfolders are skipped.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file()) out[e.path().filename()] = readFile(e.path());
    return out;
}

void writeFiles(const std::string& folder, const Files& files) {
    // An existing file of the same name is truncated and replaced; other files stay.
    for (const auto& [name, bytes] : files)
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

void ScratchFolder::fill(const Files& files) const {
    writeFiles(root_, files);
}

Files ScratchFolder::files() const {
    return filesIn(root_);
}

}  // namespace faults
