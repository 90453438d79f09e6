// The atlas text is line based: a blank line opens a page, whose first line is its image;
// "key: value" lines belong to the region named last (or to the page before any region).
#include "platform/skeleton/atlas.h"

#include <cctype>
#include <cmath>

#include "platform/data/number_text.h"
#include "platform/services/log_text.h"

namespace eng {

namespace {

// Parses atlas text into pages and regions in one pass over the lines, then checks the regions as
// a whole. splitProperty tells a property from a name, while expectPage and regionOpen decide
// whether a name starts a page or a region and which of them a property belongs to. seen runs
// parallel to the regions and notes which sizes were given, for the final loop to use. The first
// bad line or region ends the parse with a message in error and no atlas.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// "key: value" with a plain word as the key.
bool splitProperty(const std::string& line, std::string& key, std::string& value) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Only letters may stand before the colon, so a name such as "arm_2:left" is still read as a
    // name.
    for (size_t i = 0; i < colon; ++i) {
        if (!std::isalpha(static_cast<unsigned char>(line[i]))) return false;
    }
    key = line.substr(0, colon);
    value = trim(line.substr(colon + 1));
    return true;
}

// Comma-separated numbers; false unless exactly `count` finite numbers are there.
bool parseNumbers(const std::string& text, float* out, size_t count) {
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t comma = text.find(',', pos);
        const bool last = i + 1 == count;
        // Each number but the last must be followed by a comma, and the last must not be. For
        // count 2, "1" fails at the first number and "1,2,3" at the second. Numbers read before a
        // failure are already in out.
        if (last != (comma == std::string::npos)) return false;
        const std::string part = trim(text.substr(pos, last ? std::string::npos : comma - pos));
        if (part.empty()) return false;
        const auto v = parseFloat(part);
        if (!v || !std::isfinite(*v)) return false;
        out[i] = *v;
        pos = comma + 1;
    }
    return true;
}

// "true" / "false" (old atlases) or degrees (new ones).
bool parseRotation(const std::string& value, int& degrees) {
    // The comma operator stores the angle and then yields true as the result.
    if (value == "true") return degrees = 90, true;
    if (value == "false") return degrees = 0, true;
    float v = 0;
    if (!parseNumbers(value, &v, 1)) return false;
    // Compared as a float first: a huge number does not fit an int.
    for (int quarter : {0, 90, 180, 270}) {
        // Only these four exact values pass; -90, 45 and 360 are refused.
        if (v != static_cast<float>(quarter)) continue;
        degrees = quarter;
        return true;
    }
    return false;
}

}  // namespace

std::optional<Atlas> Atlas::parse(const std::string& text, std::string& error) {
    Atlas atlas;
    // Starts as true, so the first page needs no blank line before it.
    bool expectPage = true;
    bool regionOpen = false;
    struct Seen {
        bool size = false, original = false;
    };
    std::vector<Seen> seen;
    size_t lineNo = 0;
    size_t start = 0;
    // The <= lets the last line through when no newline ends the text. Text that does end in one
    // gives an extra empty line, which does no harm.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Control characters mean this is not an atlas. A carriage return is allowed, as trim
        // removes it from Windows line ends.
        for (const char ch : raw) {
            if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\r') {
                error = "line " + std::to_string(lineNo) + ": not text";
                return std::nullopt;
            }
        }
        const std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            continue;
        }
        const std::string where = "line " + std::to_string(lineNo);
        std::string key, value;
        if (splitProperty(line, key, value)) {
            if (atlas.pages_.empty()) {
                error = where + ": property before any page";
                return std::nullopt;
            }
            // A property after a blank line still belongs to the page or region that was open, and
            // the name after it is then a region.
            expectPage = false;
            float v[4] = {0, 0, 0, 0};
            const auto numbers = [&](size_t count) {
                if (parseNumbers(value, v, count)) return true;
                error = where + ": bad " + quotedForLog(key) + " " + quotedForLog(value);
                return false;
            };
            if (!regionOpen) {
                AtlasPage& page = atlas.pages_.back();
                if (key == "size") {
                    if (!numbers(2)) return std::nullopt;
                    if (v[0] < 0 || v[1] < 0) {
                        error = where + ": bad page size " + quotedForLog(value);
                        return std::nullopt;
                    }
                    page.size = {v[0], v[1]};
                } else if (key == "pma") {
                    page.premultiplied = value == "true";
                }
                continue;  // format, filter, repeat: nothing to do for us
            }
            AtlasRegion& region = atlas.regions_.back();
            if (key == "rotate") {
                if (!parseRotation(value, region.rotation)) {
                    error = where + ": region " + quotedForLog(region.name) + " is rotated by " +
                            quotedForLog(value) + ", not a quarter turn";
                    return std::nullopt;
                }
                continue;
            }
            const bool known = key == "xy" || key == "size" || key == "bounds" || key == "orig" ||
                               key == "offset" || key == "offsets";
            if (!known) continue;  // index, split, pad and the editor's own values
            // "bounds" is x, y, width and height in one, and "offsets" is the offset followed by
            // the original size; the other keys carry two numbers.
            const size_t count = key == "bounds" || key == "offsets" ? 4 : 2;
            if (!numbers(count)) return std::nullopt;
            // With two-number keys v[2] and v[3] are still 0 and cannot trip this test. Negative
            // offsets pass here and are refused by the final loop.
            const bool negative = v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0;
            if (negative && key != "offset" && key != "offsets") {
                error = where + ": bad " + quotedForLog(key) + " " + quotedForLog(value);
                return std::nullopt;
            }
            if (key == "xy" || key == "bounds") region.x = v[0], region.y = v[1];
            if (key == "size") region.width = v[0], region.height = v[1];
            if (key == "bounds") region.width = v[2], region.height = v[3];
            if (key == "size" || key == "bounds") seen.back().size = true;
            if (key == "offset" || key == "offsets") region.offsetX = v[0], region.offsetY = v[1];
            if (key == "orig") region.originalWidth = v[0], region.originalHeight = v[1];
            if (key == "offsets") region.originalWidth = v[2], region.originalHeight = v[3];
            if (key == "orig" || key == "offsets") seen.back().original = true;
            continue;
        }
        if (expectPage) {
            atlas.pages_.push_back(AtlasPage{line, {}});
            expectPage = false;
            regionOpen = false;
        } else {
            // The page index cannot wrap: expectPage turns false only once a page exists, so a
            // region has at least one page before it.
            atlas.regions_.push_back(AtlasRegion{line, atlas.pages_.size() - 1});
            // Must go along with every new region, as the final loop uses one index for both
            // lists.
            seen.push_back({});
            regionOpen = true;
        }
    }
    if (atlas.pages_.empty()) {
        error = "no page";
        return std::nullopt;
    }
    // Has to wait for the end of the text, because a region's properties may come in any order.
    for (size_t i = 0; i < atlas.regions_.size(); ++i) {
        AtlasRegion& r = atlas.regions_[i];
        if (!seen[i].size) {
            error = "region " + quotedForLog(r.name) + " has no size";
            return std::nullopt;
        }
        // Without an original size the region counts as untrimmed, and its original size is its
        // own.
        if (!seen[i].original) r.originalWidth = r.width, r.originalHeight = r.height;
        // Half a pixel of slack allows for rounding: a width of 10 in an original of 12 passes
        // with offset 2.4 but not with 2.6.
        if (r.offsetX < 0 || r.offsetY < 0 || r.offsetX + r.width > r.originalWidth + 0.5f ||
            r.offsetY + r.height > r.originalHeight + 0.5f) {
            error = "region " + quotedForLog(r.name) + " does not fit in its original size";
            return std::nullopt;
        }
        const Size page = atlas.pages_[r.page].size;
        const Rect f = r.footprint();
        // A page that gave no size cannot be checked against.
        if (page.width > 0 && page.height > 0 &&
            (f.maxX() > page.width || f.maxY() > page.height)) {
            error = "region " + quotedForLog(r.name) + " lies outside its page";
            return std::nullopt;
        }
    }
    return atlas;
}

// The first region of that name, or null. The pointer leads into the atlas's own list, so it must
// not be kept longer than the atlas.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions_) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

}  // namespace eng
