// Packs rectangular regions onto one atlas page (shelves, tallest first) and writes the page's
// ".atlas" text in the libgdx format the engine reads.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pack {

struct PackedRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // from the page's top-left corner
};

class AtlasPacker {
  public:
    explicit AtlasPacker(int pageWidth, int padding = 2) : pageWidth_(pageWidth), pad_(padding) {}

    void add(const std::string& name, int width, int height);
    // Places every region; false when one is wider than the page.
    bool pack();

    const std::vector<PackedRegion>& regions() const { return placed_; }
    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }
    std::string atlasText(const std::string& pageImage) const;

  private:
    int pageWidth_, pad_;
    int pageHeight_ = 0;
    std::vector<PackedRegion> pending_, placed_;
};

}  // namespace pack
