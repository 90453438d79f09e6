// Quoting file text for the log.
#include "platform/services/log_text.h"

namespace eng {

std::string quotedForLog(std::string_view text, size_t maxShown) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < maxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + (text.size() > maxShown ? "\"..." : "\"");
}

}  // namespace eng
