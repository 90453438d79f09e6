// Splitting and strict parsing of the driver's command lines.
#include "main/driver/command_syntax.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/data/number_text.h"

namespace glimmora {

namespace {

// Cuts a command line into words and turns single words into numbers or flags. Splitting is one
// pass with two states, inside and outside quotes, and gives either all the words or an error. The
// number parsers build on each other: the 32-bit ones take the result of the wider parser and add
// their own range check.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// from_chars takes no '+' sign; accept one, but not "+-1".
bool skipPlus(const char*& first, const char* last) {
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return false;
    }
    return true;
}

}  // namespace

SplitLine splitCommandLine(const std::string& line) {
    SplitLine out;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '#') break;
        if (isBlank(c)) {
            if (inWord) out.words.push_back(std::move(word));
            // The string was just moved from, so its content is unspecified until it is cleared.
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quote is looked at, so that "" yields an empty word instead of nothing.
        inWord = true;
        if (c == '"') {
            quoted = true;
        } else {
            word += c;
        }
    }
    if (quoted) {
        // The words found so far are dropped, so half a line cannot be run.
        out.words.clear();
        out.error = "unterminated quote";
        return out;
    }
    if (inWord) out.words.push_back(std::move(word));
    return out;
}

std::optional<int64_t> parseInteger(const std::string& text) {
    int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!skipPlus(first, last)) return std::nullopt;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // A lone "+" leaves nothing to read, and "12abc" stops short of the end; both are refused.
    if (first == last || ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

std::optional<int32_t> parseInt32(const std::string& text) {
    auto v = parseInteger(text);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::optional<double> parseNumber(const std::string& text) {
    const std::optional<double> v = eng::parseDouble(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<float> parseFloat32(const std::string& text) {
    auto v = parseNumber(text);
    // Checked before the cast, because converting a double beyond the range of float is undefined.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

std::optional<bool> parseFlag(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

bool isValidUtf8(const std::string& text) {
    // dump() checks the encoding as it writes and by default throws type_error on malformed UTF-8;
    // the text it produces is not needed.
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace glimmora
