// Image sizes from PNG headers under the asset root, without decoding pixels. A missing or
// unreadable file takes its size from the asset manifest (<root>/manifest.json,
// {"images": {"name.png": [w, h]}}) when it lists it, else 64 x 64, with one log line. Manifest
// sizes outside 1..32768 are refused (one log line each).
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/core/texture.h"

namespace eng {

class Platform;

class PngImageSource : public ImageSource {
  public:
    // assetRoot ends with '/'; log may be null.
    PngImageSource(std::string assetRoot, Platform* log);
    bool probe(const std::string& name, Size& size) override;

  private:
    void loadManifest();
    std::string root_;
    Platform* log_;
    bool manifestLoaded_ = false;
    std::map<std::string, Size> manifest_;
    std::set<std::string> reported_;
};

}  // namespace eng
