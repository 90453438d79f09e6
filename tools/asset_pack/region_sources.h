// The art sources of the skeletons' atlas regions. A family of pages (the customers' Girl_1 to
// Girl_4, the germs' Germ_1 to Germ_3) shares one folder, art/<family>/<region>.svg, drawn in the
// palette of the family's first page; each page gets its own colours by a swap of those colours
// for its own palette's, tone for tone. art/<page>/<region>.svg draws that region of one page
// alone, as it is (a hair style of its own, say).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "figure_rig.h"
#include "looks.h"

namespace pack {

// Replaces every "#rrggbb" of the text (either case) that the map holds; one pass, so swaps
// never chain.
std::string recolour(const std::string& svg, const std::map<uint32_t, Colour>& swap);

// The swap from the reference palette's colours to the page's, tone for tone; false when the
// page lacks a colour or a tone the reference has.
bool paletteSwap(const Palette& reference, const Palette& page, std::map<uint32_t, Colour>& swap,
                 std::string& error);

class RegionSources {
  public:
    // Reads art/<family>/ and art/<page>/ for every page; an SVG there that names no region is
    // a misspelling and fails, naming it. Missing folders are fine.
    bool read(const std::string& artDir, const std::string& family,
              const std::vector<std::string>& pages,
              const std::map<std::string, RegionSize>& regions, std::string& error);
    struct Source {
        std::string svg;   // empty when neither file exists
        std::string path;  // for messages: the file read, or the family's file to write
    };
    // The SVG that draws the region on the page: the page's own, else the family's recoloured
    // with the swap.
    Source find(const std::string& page, const std::string& region,
                const std::map<uint32_t, Colour>& swap) const;

  private:
    std::string family_;
    std::map<std::string, std::string> shared_;                        // region -> SVG
    std::map<std::string, std::map<std::string, std::string>> pages_;  // page -> region -> SVG
};

}  // namespace pack
