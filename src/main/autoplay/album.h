// The pictures the autoplay keeps of its way: a handful of moments, numbered in the order they
// were first taken, in one folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace glimmora::autoplay {

class Album {
  public:
    using Snapshot = std::function<std::string(const std::string& path)>;
    // No folder or no snapshot: pictures are skipped.
    Album(std::string folder, Snapshot snapshot);

    // Saves the frame on stage as "NN-name.png". A name already taken is taken again only
    // when `replace` is set (into the same file).
    void take(const std::string& name, bool replace = false);
    bool taken(const std::string& name) const;
    const std::vector<std::string>& files() const { return files_; }
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
    Snapshot snapshot_;
    std::vector<std::string> names_, files_;
    bool failed_ = false;  // one failure is reported; the rest are skipped
};

}  // namespace glimmora::autoplay
