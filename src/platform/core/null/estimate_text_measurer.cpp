// Counts UTF-8 code points (every byte that does not continue a sequence) per line.
#include "platform/core/null/estimate_text_measurer.h"

#include <algorithm>

namespace eng {

Size EstimateTextMeasurer::measure(const std::string& text, const std::string&, float size) {
    if (text.empty()) return {0.f, 0.f};
    size_t longest = 0, current = 0, lines = 1;
    for (unsigned char ch : text) {
        if (ch == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((ch & 0xC0) != 0x80) {
            ++current;
        }
    }
    longest = std::max(longest, current);
    return {0.55f * size * float(longest), 1.2f * size * float(lines)};
}

}  // namespace eng
