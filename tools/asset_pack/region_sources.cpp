/*
 * Loads the SVG text of each region into memory and hands it out per page, in that page's colours.
 * read() has to run before find(), which then looks only at the two maps and never at the disk.
 * paletteSwap() builds the map that a caller passes to find(), and recolour() applies it to shared
 * art. Keys made by rgbKey() match the number recolour() reads from six hex digits, which is what
 * ties the two together.
 */
#include "region_sources.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pack {

namespace fs = std::filesystem;

namespace {

// Alpha is left out, since "#rrggbb" has none: red 255, green 128, blue 0 gives 0xff8000.
uint32_t rgbKey(const Colour& c) {
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower() is defined only for unsigned char values and EOF, hence the cast.
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads every .svg of one folder into region -> text.
bool readFolder(const fs::path& dir, const std::map<std::string, RegionSize>& regions,
                std::map<std::string, std::string>& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return true;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".svg") continue;
        const std::string where =
            "art/" + dir.filename().string() + "/" + e.path().filename().string();
        const std::string region = e.path().stem().string();
        if (!regions.count(region)) {
            error = where + ": no region of that name";
            return false;
        }
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        // A file that cannot be opened also leaves the text empty, so one test catches both cases.
        // Empty text must not get through, because find() uses it to say that there is no source.
        if (s.str().empty()) {
            error = where + ": empty or unreadable";
            return false;
        }
        out[region] = s.str();
    }
    // If the folder cannot be opened, the iterator starts at its end and the loop is skipped; the
    // reason is reported here.
    if (ec) {
        error = "cannot list " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

std::string recolour(const std::string& svg, const std::map<uint32_t, Colour>& swap) {
    if (swap.empty()) return svg;
    std::string out;
    out.reserve(svg.size());
    for (size_t i = 0; i < svg.size(); ++i) {
        out += svg[i];
        if (svg[i] != '#') continue;
        uint32_t value = 0;
        size_t n = 0;
        // Looks for up to seven digits although a colour has six, so that a longer run is
        // recognised and left alone: "#fff" stops at 3 and "#ff8000cc" at 7.
        while (n < 7 && i + 1 + n < svg.size() && hexValue(svg[i + 1 + n]) >= 0) {
            value = value << 4 | uint32_t(hexValue(svg[i + 1 + n]));
            ++n;
        }
        if (n != 6) continue;  // a shorter, longer or no colour (an id like #b)
        const auto it = swap.find(value);
        if (it == swap.end()) continue;
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x%02x%02x", it->second.r, it->second.g, it->second.b);
        out += hex;
        // Skips the six old digits, as the new ones are already written. In the cases that
        // continue above, the digits are copied one by one by the following rounds.
        i += 6;
    }
    return out;
}

bool paletteSwap(const Palette& reference, const Palette& page, std::map<uint32_t, Colour>& swap,
                 std::string& error) {
    swap.clear();
    for (const auto& [name, tones] : reference.entries) {
        const std::vector<Colour>* own = page.find(name);
        // The tones are paired by position, so the counts must be equal. Extra colours in the
        // page's palette go unnoticed, as the loop follows the reference.
        if (!own || own->size() != tones.size()) {
            error = "colour \"" + name + "\" needs " + std::to_string(tones.size()) +
                    " tones, as the first one has";
            return false;
        }
        for (size_t i = 0; i < tones.size(); ++i) {
            // One colour standing for two would make the art's meaning depend on the order.
            const auto [it, added] = swap.emplace(rgbKey(tones[i]), (*own)[i]);
            // emplace() keeps the first entry for a tone. A repeat is accepted if it leads to the
            // same page colour, and refused if it would need a different one.
            if (!added && rgbKey(it->second) != rgbKey((*own)[i])) {
                error = "colour \"" + name + "\" repeats a tone of another colour of the first one";
                return false;
            }
        }
    }
    return true;
}

bool RegionSources::read(const std::string& artDir, const std::string& family,
                         const std::vector<std::string>& pages,
                         const std::map<std::string, RegionSize>& regions, std::string& error) {
    family_ = family;
    if (!readFolder(fs::path(artDir) / family, regions, shared_, error)) return false;
    for (const std::string& page : pages) {
        if (!readFolder(fs::path(artDir) / page, regions, pages_[page], error)) return false;
    }
    return true;
}

RegionSources::Source RegionSources::find(const std::string& page, const std::string& region,
                                          const std::map<uint32_t, Colour>& swap) const {
    // A page whose folder is missing still has an entry, an empty one, so the region is looked up
    // separately before falling back to the family's art.
    if (auto p = pages_.find(page); p != pages_.end()) {
        if (auto r = p->second.find(region); r != p->second.end()) {
            return {r->second, "art/" + page + "/" + region + ".svg"};
        }
    }
    const std::string path = "art/" + family_ + "/" + region + ".svg";
    if (auto r = shared_.find(region); r != shared_.end()) return {recolour(r->second, swap), path};
    return {"", path};
}

}  // namespace pack
