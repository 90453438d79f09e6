/*
 * Turns a UTF-8 label into centred, outlined glyphs blitted onto a Canvas, at the largest size
 * that fits its box. The constructor tests the font by opening it once; if that fails, ready_
 * stays false, draw does nothing and covers answers false. Both take mutex_ before they fetch
 * handles from the shared font cache, whose entries live until the destructor.
 */
#include "text_painter.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace pack {

namespace fs = std::filesystem;

namespace {

constexpr int kMinReadableSize = 8;

// A trailing '\n' adds no extra line, but a blank line in the middle is kept and still takes up
// height in draw.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    if (lines.empty()) lines.push_back("");
    return lines;
}

// Decodes one UTF-8 sequence; malformed bytes come back as U+FFFD.
uint32_t nextCodepoint(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The lead byte gives its low bits and each following byte adds six: E2 82 AC starts as 0x2,
    // becomes 0x82, then 0x20AC.
    uint32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    if (c >= 0x80 && extra == 0) return 0xFFFD;
    while (extra-- > 0) {
        // The offending byte is not consumed, so the next call starts on it and a cut-off sequence
        // does not swallow the character after it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

std::string TextPainter::findFont() {
    if (const char* env = std::getenv("GLIMMORA_ASSET_FONT"); env && *env) {
        // A set override is final: if its path does not exist the result is empty and the search
        // below is not tried.
        return fs::exists(env) ? std::string(env) : std::string();
    }
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                          "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                          "/usr/share/fonts/truetype"};
    // The name is the outer loop so that a bold font in the last directory still wins over a
    // regular one in the first.
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        for (const char* dir : dirs) {
            const fs::path p = fs::path(dir) / name;
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    }
    // Some systems keep the fonts elsewhere under the fonts tree.
    std::error_code ec;
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        for (fs::recursive_directory_iterator it("/usr/share/fonts", ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().filename() == name) return it->path().string();
        }
    }
    return {};
}

TextPainter::TextPainter(std::string fontPath) : path_(std::move(fontPath)) {
    if (path_.empty()) return;
    if (TTF_Init() != 0) return;
    ready_ = font(20, 0) != nullptr;
}

TextPainter::~TextPainter() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (!path_.empty() && TTF_WasInit()) TTF_Quit();
}

// Callers other than the constructor must hold mutex_, as this may change the cache. The outline
// is a setting of the handle itself, so each size and outline pair keeps its own. A failed open is
// not cached and is tried again next time.
TTF_Font* TextPainter::font(int size, int outline) {
    const auto key = std::make_pair(size, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path_.c_str(), size);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (f) fonts_[key] = f;
    return f;
}

bool TextPainter::covers(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return false;
    TTF_Font* f = font(20, 0);
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = nextCodepoint(text, i);
        // Line breaks and spaces draw nothing, so a font is not rejected over them.
        if (cp == '\n' || cp == ' ') continue;
        if (cp == 0xFFFD || !TTF_GlyphIsProvided32(f, cp)) return false;
    }
    return true;
}

void TextPainter::draw(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth,
                       float maxHeight, const Colour& fill, const Colour& outline, int maxSize) {
    if (text.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return;
    const std::vector<std::string> lines = splitLines(text);
    const float lineGap = 1.1f;
    // The height sets the starting size: two lines in a box 100 high give 100 / 2.2, so 45, unless
    // maxSize is lower.
    int size = std::min<int>(maxSize, int(maxHeight / (lines.size() * lineGap)));
    // Shrink until the widest line fits.
    for (; size >= kMinReadableSize; --size) {
        TTF_Font* f = font(size, 0);
        if (!f) return;
        int widest = 0;
        for (const std::string& l : lines) {
            int w = 0, h = 0;
            TTF_SizeUTF8(f, l.c_str(), &w, &h);
            widest = std::max(widest, w);
        }
        // The quarter of the size is room for the outline, which adds a ring on both sides: at
        // size 45 that is 11 against 2 * 3.
        if (widest + size / 4 <= maxWidth) break;
    }
    if (size < kMinReadableSize) return;
    const int ring = std::max(1, size / 12);
    TTF_Font* body = font(size, 0);
    TTF_Font* edge = font(size, ring);
    if (!body || !edge) return;
    const float lineHeight = float(TTF_FontLineSkip(body));
    float y = cy - lineHeight * float(lines.size()) * 0.5f;
    for (const std::string& l : lines) {
        if (!l.empty()) {
            const SDL_Color o{outline.r, outline.g, outline.b, outline.a};
            const SDL_Color f{fill.r, fill.g, fill.b, fill.a};
            if (SDL_Surface* back = TTF_RenderUTF8_Blended(edge, l.c_str(), o)) {
                // The outlined surface is larger by one ring on each side. Centring by its own
                // width absorbs that in x, while y has to move up by the ring to keep the edge
                // behind the body.
                canvas.blit(back, int(std::lround(cx - back->w * 0.5f)),
                            int(std::lround(y - ring)));
                SDL_FreeSurface(back);
            }
            if (SDL_Surface* front = TTF_RenderUTF8_Blended(body, l.c_str(), f)) {
                canvas.blit(front, int(std::lround(cx - front->w * 0.5f)), int(std::lround(y)));
                SDL_FreeSurface(front);
            }
        }
        y += lineHeight;
    }
}

}  // namespace pack
