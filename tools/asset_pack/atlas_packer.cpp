/*
 * Collects named sizes through add, then pack gives each a position and works out how tall the
 * page must be. atlasText prints what pack left in placed_ and pageHeight_, so pack has to succeed
 * first. The pending list is never cleared, so adding more and packing again lays out the whole
 * set afresh.
 */
#include "atlas_packer.h"

#include <algorithm>
#include <sstream>

namespace pack {

void AtlasPacker::add(const std::string& name, int width, int height) {
    pending_.push_back({name, 0, 0, width, height});
}

bool AtlasPacker::pack() {
    std::vector<PackedRegion> order = pending_;
    std::stable_sort(order.begin(), order.end(), [](const PackedRegion& a, const PackedRegion& b) {
        return a.height > b.height;
    });
    // x and y are the next free corner and shelf is the tallest region in the current row. With a
    // 64 wide page and padding 2, a 30x20 region lands at (2, 2); a following 30x10 would need 34
    // + 30 + 2 = 66, so it opens a new row at y = 2 + 20 + 2 = 24.
    int x = pad_, y = pad_, shelf = 0;
    placed_.clear();
    for (PackedRegion r : order) {
        if (r.width + 2 * pad_ > pageWidth_) return false;
        if (x + r.width + pad_ > pageWidth_) {
            x = pad_;
            y += shelf + pad_;
            shelf = 0;
        }
        r.x = x, r.y = y;
        x += r.width + pad_;
        shelf = std::max(shelf, r.height);
        placed_.push_back(r);
    }
    pageHeight_ = y + shelf + pad_;
    // Rounds up to a multiple of 4: 37 becomes 40, 36 stays.
    pageHeight_ = (pageHeight_ + 3) / 4 * 4;
    // Keep the atlas in the order the regions were added, which reads better.
    std::vector<PackedRegion> byInput;
    for (const PackedRegion& p : pending_) {
        for (const PackedRegion& q : placed_) {
            if (q.name == p.name) byInput.push_back(q);
        }
    }
    placed_ = byInput;
    return true;
}

std::string AtlasPacker::atlasText(const std::string& pageImage) const {
    std::ostringstream s;
    s << "\n" << pageImage << "\n";
    s << "size: " << pageWidth_ << "," << pageHeight_ << "\n";
    s << "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const PackedRegion& r : placed_) {
        s << r.name << "\n";
        s << "  rotate: false\n";
        s << "  xy: " << r.x << ", " << r.y << "\n";
        s << "  size: " << r.width << ", " << r.height << "\n";
        s << "  orig: " << r.width << ", " << r.height << "\n";
        s << "  offset: 0, 0\n";
        s << "  index: -1\n";
    }
    return s.str();
}

}  // namespace pack
