// Measures text line by line: lines are split at '\n' and stacked one line skip apart, as the
// wrapped renderer lays them out.
#include "platform/render/sdl/ttf_text_measurer.h"

#include <algorithm>

namespace eng::sdl {

namespace {

// Calls fn for every '\n'-separated line.
template <typename Fn>
void forEachLine(const std::string& text, Fn fn) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        fn(std::string(text, start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

}  // namespace

Size TtfTextMeasurer::measure(const std::string& text, const std::string& fontName, float size) {
    TTF_Font* font = fonts_->font(fontName, size, text);
    int lines = 0, widest = 0;
    forEachLine(text, [&](const std::string& line) {
        ++lines;
        int w = 0, h = 0;
        if (font && !line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) w = 0;
        // Rough sans-serif advance when there is no font: half an em per byte.
        if (!font) w = static_cast<int>(line.size() * size * 0.5f);
        widest = std::max(widest, w);
    });
    if (!font) return {static_cast<float>(widest), lines * size * 1.2f};
    const int height = TTF_FontHeight(font) + (lines - 1) * TTF_FontLineSkip(font);
    return {static_cast<float>(widest), static_cast<float>(height)};
}

std::unique_ptr<TextMeasurer> makeTextMeasurer() {
    return std::make_unique<TtfTextMeasurer>();
}

}  // namespace eng::sdl
