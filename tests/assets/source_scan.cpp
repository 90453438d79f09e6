/*
 * Scans C++ text character by character for string literals and turns those that look like asset
 * names into the concrete names they can produce. One literal walker serves both the plain literal
 * list and the search for a function's literal argument, so the two agree on what is a comment and
 * what is a string. The folder scan reads each source file, filters its literals by extension,
 * drops the names in the written-files table and expands the rest through fixed tables. A format
 * that no table covers is reported with its file instead of being dropped. No state is kept
 * between calls.
 */
#include "source_scan.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace assets_test {

namespace fs = std::filesystem;

namespace {

// The values each "%d" format can take in the game. A new format in the game's code makes
// the pack test fail until its range is written down here.
struct FormatRange {
    // Compared with the whole literal, so the spelling here must match the game's source exactly,
    // extension included.
    const char* format;
    // Both ends are included: 1 and 3 for "star_%d.png" give star_1.png, star_2.png and
    // star_3.png.
    int first, last;
};
constexpr FormatRange kRanges[] = {
    {"main_title%d.png", 0, 54},    // LanguageID, every id of the language list
    {"Language_%d.png", 0, 10},     // the eleven buttons of the language popup
    {"star_%d.png", 1, 3},          // level screen stars
    {"Spa_Character%d.png", 1, 4},  // portrait parts: the look number 1..4
    {"Spa_Eye_Back%d.png", 1, 4},
    {"Spa_Eye_Ball%d.png", 1, 4},
    {"Spa_Eye_Brow%d.png", 1, 4},
    {"EyeBlink_%d.png", 1, 4},
    {"Spa_Eye_Lash%d.png", 1, 1},  // eye_lash is never changed from 1
    {"Char%d_Ear.png", 1, 1},      // Char_Ear is never changed from 1
    {"Hint_%d.png", 1, 10},        // the spa room's step hints
    {"Nose_%d.png", 1, 6},         // the nose strip and its peel-off frames
    {"Pimple_Hint_%d.png", 1, 5},
    {"Panel_tool%d.png", 1, 5},
    {"Panel_tool_shadow%d.png", 1, 5},
    {"Panel_tool_use3_%d.png", 1, 2},
    {"injury_%d.png", 1, 12},
    {"Mixer_hint%d.png", 1, 5},
    {"Panel_Tool_mixer%d.png", 1, 5},
    {"Panel_Tool_mixer_shadow%d.png", 1, 5},
    {"mixer_hony_animation%d.png", 1, 3},
    {"mixer_lemon_hand%d.png", 1, 2},
    {"oile_animation%d.png", 1, 10},
    {"Laser_Light_%d.png", 1, 2},
    {"Level_popup_star_%d.png", 1, 2},
    {"Germ_%d.json", 1, 3},
    {"Germ_%d.atlas", 1, 3},
    {"Standing_girl_%d.json", 1, 4},
    {"Standing_girl_%d.atlas", 1, 4},
    {"Sitting_girl_%d.json", 1, 4},
    {"Sitting_girl_%d.atlas", 1, 4},
    {"Girl_Side_%d.json", 1, 4},
    {"Girl_Side_%d.atlas", 1, 4},
    {"Girl_Back_%d.json", 1, 4},
    {"Girl_Back_%d.atlas", 1, 4},
};

// "%s%d.json" / "%s%d.atlas" take the hall's four pose prefixes and the look number.
constexpr const char* kPosePrefixes[] = {"Standing_girl_", "Sitting_girl_", "Girl_Side_",
                                         "Girl_Back_"};

// Tested on the literal before expansion, which works because the formats carry their extension at
// the end.
constexpr const char* kExtensions[] = {".png", ".mp3", ".plist", ".json", ".atlas"};

// Files the game writes itself into its writable folder; they are not assets.
constexpr const char* kWrittenFiles[] = {"Image_Save.png", "Image_SaveBg.png"};

// The strict size test means a bare ".png" does not count as a name, and it keeps the subtraction
// from wrapping when s is shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads the bytes unchanged; a file that cannot be opened yields an empty string, not an error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Changes nothing when `from` is absent.
void replaceFirst(std::string& s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
}

// Calls out(literal, offset just past it) for every literal, skipping comments.
template <class Out>
void forEachLiteral(const std::string& src, Out out) {
    // Each branch consumes its whole construct before the loop goes on, so a quote inside a
    // comment opens no string and a "//" inside a string starts no comment.
    size_t i = 0;
    const size_t n = src.size();
    while (i < n) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            // An unclosed block comment runs to the end of the text.
            const size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' &&
                   (i == 0 ||
                    !(std::isalnum(static_cast<unsigned char>(src[i - 1])) || src[i - 1] == '_'))) {
            // The delimiter sits between the quote and the parenthesis: for R"x(ab)x" it is x, the
            // closing mark becomes )x" and the callback gets ab. Without an opening or closing
            // mark the walk ends there.
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos) return;
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open + 1);
            if (end == std::string::npos) return;
            out(src.substr(open + 1, end - open - 1), end + close.size());
            i = end + close.size();
        } else if (c == '"') {
            std::string lit;
            ++i;
            while (i < n && src[i] != '"') {
                if (src[i] == '\\' && i + 1 < n) {
                    const char e = src[++i];
                    // Any escape other than \n and \t yields the character after the backslash,
                    // which also keeps an escaped quote from ending the literal.
                    lit += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    lit += src[i];
                }
                ++i;
            }
            // Step past the closing quote, because callers rely on the offset pointing just behind
            // it.
            ++i;
            out(lit, i);
        } else if (c == '\'' && i > 0 && std::isdigit(static_cast<unsigned char>(src[i - 1]))) {
            ++i;  // a digit separator, as in 1'000
        } else if (c == '\'') {
            // Character constants are skipped whole so that '"' does not open a string. Stopping
            // at a newline limits a stray apostrophe to its own line.
            ++i;
            while (i < n && src[i] != '\'' && src[i] != '\n') i += src[i] == '\\' ? 2 : 1;
            ++i;
        } else {
            ++i;
        }
    }
}

}  // namespace

std::vector<std::string> stringLiterals(const std::string& source) {
    std::vector<std::string> out;
    forEachLiteral(source, [&](const std::string& lit, size_t) { out.push_back(lit); });
    return out;
}

std::vector<std::string> literalArguments(const std::string& source, const std::string& function) {
    std::vector<std::string> out;
    forEachLiteral(source, [&](const std::string& lit, size_t end) {
        // Look back from the literal's opening quote for "function (".
        size_t quote = end - 1;  // closing quote
        size_t open = source.rfind('"', quote - 1);
        if (open == std::string::npos) return;
        size_t k = open;
        while (k > 0 && std::isspace(static_cast<unsigned char>(source[k - 1]))) --k;
        // The literal must directly follow the parenthesis, so only a first argument can match.
        if (k == 0 || source[k - 1] != '(') return;
        --k;
        while (k > 0 && std::isspace(static_cast<unsigned char>(source[k - 1]))) --k;
        // k now stands just past the name before the parenthesis, so the text ending at k is
        // compared with the function's name.
        if (k >= function.size() &&
            source.compare(k - function.size(), function.size(), function) == 0) {
            out.push_back(lit);
        }
    });
    return out;
}

// Names are appended to what the vector already holds; when the result is false nothing has been
// added.
bool expandAssetName(const std::string& literal, std::vector<std::string>& names) {
    if (literal.find('%') == std::string::npos) {
        names.push_back(literal);
        return true;
    }
    // Handled apart from the table, whose loop fills in just a number. Four prefixes times four
    // looks give 16 names, the first for "%s%d.json" being Standing_girl_1.json.
    if (literal == "%s%d.json" || literal == "%s%d.atlas") {
        for (const char* prefix : kPosePrefixes) {
            for (int look = 1; look <= 4; ++look) {
                std::string name = literal;
                replaceFirst(name, "%s", prefix);
                replaceFirst(name, "%d", std::to_string(look));
                names.push_back(name);
            }
        }
        return true;
    }
    for (const FormatRange& r : kRanges) {
        if (literal == r.format) {
            for (int v = r.first; v <= r.last; ++v) {
                std::string name = literal;
                replaceFirst(name, "%d", std::to_string(v));
                names.push_back(name);
            }
            return true;
        }
    }
    return false;
}

ScanResult scanGameSources(const std::string& sourceRoot, const std::vector<std::string>& folders) {
    ScanResult result;
    for (const std::string& folder : folders) {
        const fs::path dir = fs::path(sourceRoot) / folder;
        std::error_code ec;
        // A folder that does not exist is passed over silently; filesRead lets the caller notice
        // that nothing was read.
        if (!fs::is_directory(dir, ec)) continue;
        for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path& p = it->path();
            if (!it->is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
                continue;
            const std::string text = readFile(p);
            const std::string where = fs::relative(p, sourceRoot).string();
            ++result.filesRead;
            for (const std::string& lit : stringLiterals(text)) {
                bool asset = false;
                for (const char* ext : kExtensions) asset = asset || endsWith(lit, ext);
                if (!asset) continue;
                bool written = false;
                for (const char* w : kWrittenFiles) written = written || lit == w;
                if (written) continue;
                std::vector<std::string> names;
                if (!expandAssetName(lit, names)) {
                    // The file is part of the entry, so one format used in two files is listed
                    // twice.
                    result.unexpanded.insert(lit + " (" + where + ")");
                    continue;
                }
                // emplace keeps the existing entry, so a name found in several files stays with
                // the first one visited.
                for (const std::string& n : names) result.names.emplace(n, where);
            }
            for (const std::string& key : literalArguments(text, "TesselMultiLanguageString")) {
                result.textKeys.insert(key);
            }
        }
    }
    return result;
}

}  // namespace assets_test
