// Quoting file text for the log.
#include "platform/services/log_text.h"

#include <cstdint>

namespace eng {

namespace {

// The length of the valid UTF-8 sequence at text[i] (no overlong forms, surrogates or code
// points past U+10FFFF), or 0.
size_t utf8Length(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    uint32_t code = 0, least = 0;
    if ((c & 0xe0) == 0xc0)
        n = 2, code = c & 0x1f, least = 0x80;
    else if ((c & 0xf0) == 0xe0)
        n = 3, code = c & 0x0f, least = 0x800;
    else if ((c & 0xf8) == 0xf0)
        n = 4, code = c & 0x07, least = 0x10000;
    else
        return 0;
    if (text.size() - i < n) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((at(i + k) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (at(i + k) & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return n;
}

// Appends up to maxShown bytes of text, escaped; false when some were left out.
bool appendEscaped(std::string& out, std::string_view text, size_t maxShown) {
    static constexpr char kHex[] = "0123456789abcdef";
    size_t i = 0;
    while (i < text.size() && i < maxShown) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = utf8Length(text, i);
        if (n > 1 && i + n <= maxShown) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        if (n == 1 && c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
        } else {
            // A control byte, a byte that is not text, or a character the cut would split.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        ++i;
    }
    return i >= text.size();
}

}  // namespace

std::string quotedForLog(std::string_view text, size_t maxShown) {
    std::string out = "\"";
    const bool whole = appendEscaped(out, text, maxShown);
    return out + (whole ? "\"" : "\"...");
}

std::string escapedForLog(std::string_view text) {
    std::string out;
    appendEscaped(out, text, text.size());
    return out;
}

}  // namespace eng
