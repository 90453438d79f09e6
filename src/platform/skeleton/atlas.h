// Texture atlas in the libgdx text format: pages (an image beside the atlas) and named regions
// on them. Parsing only; the skeleton loader turns pages into textures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace eng {

struct AtlasPage {
    std::string file;  // image file name as written in the atlas
    Size size;         // pixels; zero when the atlas does not say
};

struct AtlasRegion {
    std::string name;
    size_t page = 0;  // index into Atlas::pages()
    // Pixels, x and y from the page's top-left corner.
    float x = 0, y = 0, width = 0, height = 0;
};

class Atlas {
  public:
    // Reads the atlas text; nullopt (with error filled) when it is not a usable atlas: no page,
    // a region before any page, a property that is not a number pair, a rotated region (our
    // packer never rotates), a region outside its page.
    static std::optional<Atlas> parse(const std::string& text, std::string& error);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* findRegion(const std::string& name) const;

  private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace eng
