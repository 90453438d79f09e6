// Texture atlas in the libgdx text format, old (xy / size / orig / offset) and new (bounds /
// offsets) style: pages (an image beside the atlas) and named regions on them. Parsing only;
// the skeleton loader turns pages into textures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace eng {

struct AtlasPage {
    std::string file;            // image file name as written in the atlas
    Size size;                   // pixels; zero when the atlas does not say
    bool premultiplied = false;  // "pma: true": colours stored multiplied by alpha
};

struct AtlasRegion {
    std::string name;
    size_t page = 0;  // index into Atlas::pages()
    // Pixels, x and y from the page's top-left corner. width and height are the packed image's
    // own (before it was turned); on the page it covers footprint().
    float x = 0, y = 0, width = 0, height = 0;
    // Degrees the packer turned the image counter-clockwise on the page: 0, 90, 180 or 270.
    int rotation = 0;
    // The image before its transparent border was stripped: its size, and where the packed
    // part sits in it, from its bottom-left corner. Without stripping: the packed size, 0, 0.
    float originalWidth = 0, originalHeight = 0;
    float offsetX = 0, offsetY = 0;

    bool turnedSideways() const { return rotation == 90 || rotation == 270; }
    // The rectangle the region covers on its page (pixels, from the page's top-left corner).
    Rect footprint() const {
        return turnedSideways() ? Rect(x, y, height, width) : Rect(x, y, width, height);
    }
};

class Atlas {
  public:
    // Reads the atlas text; nullopt (with error filled) when it is not a usable atlas: no page,
    // a region before any page, a property that is not a number list, a rotation other than a
    // quarter turn, a region whose footprint lies outside its page.
    static std::optional<Atlas> parse(const std::string& text, std::string& error);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* findRegion(const std::string& name) const;

  private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace eng
