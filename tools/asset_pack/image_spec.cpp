/*
 * Turns the tab-separated manifest into one spec per image and gives typed access to each spec's
 * params. The reader splits a line into fields, expands a number range in the name, and for every
 * number picks that image's colour, label and param values before storing the spec. The accessors
 * parse the stored param text anew on each call and fall back when it is absent or unreadable.
 */
#include "image_spec.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace pack {

namespace {

// Keeps empty parts. getline reports nothing after a final separator, so that last empty part is
// added by hand: "a," gives "a" and "". An empty string gives no parts at all.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

// "x|y|z" picks the alternative for the expanded number (counting from the range start).
std::string pick(const std::string& value, int ordinal) {
    if (value.find('|') == std::string::npos || ordinal < 0) return value;
    const std::vector<std::string> options = split(value, '|');
    // Wraps round when the range is longer than the list: for "{3..6}" and "red|blue" the ordinals
    // 0 to 3 give red, blue, red, blue. The '|' found above guarantees at least two options, so
    // the modulus is never zero.
    return options[static_cast<size_t>(ordinal) % options.size()];
}

// Accepts whole numbers from 0 to 100000 and leaves out untouched on failure. The upper limit also
// rejects overflow, which strtol reports as the largest long.
bool parseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 100000) return false;
    out = static_cast<int>(v);
    return true;
}

// The search resumes after the inserted text, so a replacement is never itself replaced. from must
// not be empty.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) {
        s.replace(pos, from.size(), to);
    }
}

}  // namespace

std::string ImageSpec::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

float ImageSpec::number(const std::string& key, float fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    char* end = nullptr;
    const float v = std::strtof(it->second.c_str(), &end);
    return end && *end == '\0' ? v : fallback;
}

Colour ImageSpec::colourParam(const std::string& key, const Colour& fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    return Colour::parse(it->second).value_or(fallback);
}

std::vector<float> ImageSpec::numbers(const std::string& key) const {
    std::vector<float> out;
    for (const std::string& part : split(param(key), ',')) {
        char* end = nullptr;
        const float v = std::strtof(part.c_str(), &end);
        // Unreadable parts are dropped, so later values move up: "1,x,3" gives two numbers. An
        // empty part needs its own test because strtof leaves end on the terminator there too.
        if (end && *end == '\0' && !part.empty()) out.push_back(v);
    }
    return out;
}

std::string ImageSpec::recipe() const {
    std::ostringstream s;
    s << name << '\t' << width << 'x' << height << '\t' << kind << '\t' << int(colour.r) << ','
      << int(colour.g) << ',' << int(colour.b) << ',' << int(colour.a) << '\t' << label;
    // The map iterates in key order, so reordering params in the manifest does not change the
    // recipe. The line number is left out as well, so moving an entry changes nothing.
    for (const auto& [k, v] : params) s << '\t' << k << '=' << v;
    if (!art.empty()) s << "\tart=" << art;
    return s.str();
}

// Appends to out and stops at the first error; specs expanded before it stay in out.
bool ImageManifest::read(const std::string& path, std::vector<ImageSpec>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::set<std::string> seen;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = split(line, '\t');
        auto fail = [&](const std::string& why) {
            error = path + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (f.size() < 6) return fail("expected name, width, height, kind, colour, label");

        // Expand "{a..b}" in the name.
        std::string pattern = f[0];
        // Without a range both stay -1, which lets the loop below run once for the plain name.
        int first = -1, last = -1;
        const size_t open = pattern.find('{');
        if (open != std::string::npos) {
            const size_t close = pattern.find('}', open);
            const size_t dots = pattern.find("..", open);
            if (close == std::string::npos || dots == std::string::npos || dots > close ||
                !parseInt(pattern.substr(open + 1, dots - open - 1), first) ||
                !parseInt(pattern.substr(dots + 2, close - dots - 2), last) || last < first) {
                return fail("bad range in \"" + pattern + "\"");
            }
        }
        for (int n = first; n <= last; ++n) {
            const int ordinal = open == std::string::npos ? -1 : n - first;
            ImageSpec spec;
            spec.line = lineNo;
            spec.index = open == std::string::npos ? -1 : n;
            spec.name = pattern;
            if (open != std::string::npos) {
                spec.name = pattern.substr(0, open) + std::to_string(n) +
                            pattern.substr(pattern.find('}', open) + 1);
            }
            if (!parseInt(f[1], spec.width) || !parseInt(f[2], spec.height) || spec.width == 0 ||
                spec.height == 0) {
                return fail("bad size for \"" + spec.name + "\"");
            }
            spec.kind = f[3];
            const std::string colour = pick(f[4], ordinal);
            if (colour != "-") {
                auto c = Colour::parse(colour);
                if (!c) return fail("bad colour \"" + colour + "\"");
                spec.colour = *c;
            }
            spec.label = pick(f[5], ordinal);
            // Tested after picking, so a single alternative can be blank: "Go|-" labels every
            // second image of a range.
            if (spec.label == "-") spec.label.clear();
            replaceAll(spec.label, "{}", std::to_string(n));
            replaceAll(spec.label, "\\n", "\n");
            for (size_t i = 6; i < f.size(); ++i) {
                for (const std::string& kv : split(f[i], ' ')) {
                    if (kv.empty()) continue;
                    const size_t eq = kv.find('=');
                    if (eq == std::string::npos || eq == 0) return fail("bad param \"" + kv + "\"");
                    spec.params[kv.substr(0, eq)] = pick(kv.substr(eq + 1), ordinal);
                }
            }
            // Compares expanded names, so "a{1..3}" clashes with a separate "a2". This must come
            // before the move below, which gives the name away.
            if (!seen.insert(spec.name).second) return fail("\"" + spec.name + "\" listed twice");
            out.push_back(std::move(spec));
            if (open == std::string::npos) break;
        }
    }
    return true;
}

}  // namespace pack
