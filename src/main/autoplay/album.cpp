// Pictures go into the folder as they are taken; a picture that cannot be saved does not stop
// the play.
#include "main/autoplay/album.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace glimmora::autoplay {

// Saves named pictures through the given snapshot function, numbered in the order they were first
// taken. names_ and files_ grow together, so a name's position also finds its file. An empty
// folder or snapshot function, or one failed picture, makes take do nothing; the closing slash
// added here lets take join paths directly.
Album::Album(std::string folder, Snapshot snapshot)
    : folder_(std::move(folder)), snapshot_(std::move(snapshot)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

bool Album::taken(const std::string& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void Album::take(const std::string& name, bool replace) {
    if (folder_.empty() || !snapshot_ || failed_) return;
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end() && !replace) return;
    std::string path;
    if (it != names_.end()) {
        // A replaced picture keeps its old number and file.
        path = files_[size_t(it - names_.begin())];
    } else {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        char number[8];
        // With two pictures saved, the next file starts with "03-".
        std::snprintf(number, sizeof number, "%02zu-", names_.size() + 1);
        path = folder_ + number + name + ".png";
    }
    const std::string error = snapshot_(path);
    if (!error.empty()) {
        std::fprintf(stderr, "glimmora: autoplay: no picture %s: %s\n", path.c_str(),
                     error.c_str());
        failed_ = true;
        return;
    }
    // Recorded only after a successful save, so taken never reports a failed picture.
    if (it == names_.end()) {
        names_.push_back(name);
        files_.push_back(path);
    }
}

}  // namespace glimmora::autoplay
