/*
 * Draws centred, outlined labels onto a Canvas and tells which scripts and characters the
 * installed fonts can write. findFont() gives a path for the constructor, which starts SDL_ttf and
 * sets ready_ once a first face opens; without it the drawing does nothing. draw(), covers() and
 * missingScripts() take the mutex and then go through font(), which chooses a face by the script
 * of each line and keeps the opened handles in a shared cache until the destructor closes them.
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

// A trailing newline adds no line, so "a\n" gives one line, while "a\n\nb" gives three with an
// empty one in the middle. Empty text still gives one empty line, so callers can divide by the
// count.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    if (lines.empty()) lines.push_back("");
    return lines;
}

}  // namespace

std::string TextPainter::findFont() {
    // A set variable ends the search either way: a path that does not exist gives an empty result,
    // not a fallback to the usual places.
    if (const char* env = std::getenv("GLIMMORA_ASSET_FONT"); env && *env) {
        return fs::exists(env) ? std::string(env) : std::string();
    }
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                          "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                          "/usr/share/fonts/truetype"};
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        for (const char* dir : dirs) {
            const fs::path p = fs::path(dir) / name;
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    }
    // Some systems keep the fonts elsewhere under the fonts tree.
    std::error_code ec;
    // The name is the outer loop, so a bold face anywhere in the tree wins over a regular one. A
    // directory error ends the walk for that name instead of throwing.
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
    // Opening one face through font() proves the path usable and leaves it in the cache. No lock
    // is needed, as no other thread can have the object yet.
    ready_ = font("", {}, 20, 0).font != nullptr;
}

TextPainter::~TextPainter() {
    // Fonts must be closed before TTF_Quit() shuts down the library they belong to. The cache can
    // hold null entries from failed opens, hence the test.
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
    if (!path_.empty() && TTF_WasInit()) TTF_Quit();
}

// The caller must hold mutex_, since this reads and fills fonts_; the mutex is not recursive, so
// font() cannot take it itself. The returned Face is a copy of the handle, which stays owned by
// the cache and must not be closed by the caller.
TextPainter::Face TextPainter::font(const std::string& line, const std::string& language, int size,
                                    int outline) {
    const eng::sdl::Script script = eng::sdl::scriptOf(line);
    const eng::sdl::FontFace face = script == eng::sdl::Script::Latin
                                        ? eng::sdl::FontFace{path_, 0}
                                        : eng::sdl::notoFace(script, true, language);
    if (!face.found()) return {};
    const auto key = std::make_tuple(face.path, face.index, size, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    Face f;
    // Latin is drawn as it always was; the other scripts are shaped for their script.
    if (script == eng::sdl::Script::Latin)
        f.font = TTF_OpenFont(face.path.c_str(), size);
    else
        f.font = eng::sdl::openFace(face, size, script, &f.shaped);
    // The outline is a state of the font handle, so it is part of the key: body and edge of the
    // same size are two handles, and neither changes the other.
    if (f.font && outline > 0) TTF_SetFontOutline(f.font, outline);
    // A failed open is stored as well, so the same file and size are not tried again for every
    // label.
    fonts_[key] = f;
    return f;
}

std::string TextPainter::fingerprint() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return "no font";
    std::string print = path_;
    using eng::sdl::Script;
    for (Script s :
         {Script::Arabic, Script::Devanagari, Script::Hangul, Script::Kana, Script::Han}) {
        const eng::sdl::FontFace face = eng::sdl::notoFace(s, true);
        print += ";" + face.path + "#" + std::to_string(face.index);
    }
    return print;
}

std::string TextPainter::missingScripts() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A sample word per script, so the check goes through the same path as a label.
    constexpr std::pair<const char*, const char*> kSamples[] = {
        {"Arabic", "\u0639\u0631\u0628\u064a"},
        {"Devanagari", "\u0939\u093f\u0928\u094d\u0926\u0940"},
        {"Korean", "\ud55c\uad6d\uc5b4"},
        {"Japanese", "\u3072\u3089\u304c\u306a"},
        {"Chinese", "\u4e2d\u6587"},
    };
    std::string missing;
    for (const auto& [name, sample] : kSamples) {
        // When the painter is not ready, each sample gets an empty Face and all five names are
        // listed.
        const Face f = ready_ ? font(sample, {}, 20, 0) : Face{};
        const bool ok = f.font && (f.shaped || !eng::sdl::needsShaping(eng::sdl::scriptOf(sample)));
        if (!ok) missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    return missing;
}

bool TextPainter::covers(const std::string& text, const std::string& language) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return false;
    for (const std::string& line : splitLines(text)) {
        // Size 20 serves just as a probe, as the glyphs a font provides do not depend on the size
        // it is opened at.
        const Face f = font(line, language, 20, 0);
        if (!f.font) return false;
        if (eng::sdl::needsShaping(eng::sdl::scriptOf(line)) && !f.shaped) return false;
        for (size_t i = 0; i < line.size();) {
            // nextCodepoint() moves i forward; the loop has no step of its own.
            const uint32_t cp = eng::sdl::nextCodepoint(line, i);
            if (cp == ' ') continue;
            if (cp == 0xFFFD || !TTF_GlyphIsProvided32(f.font, cp)) return false;
        }
    }
    return true;
}

void TextPainter::draw(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth,
                       float maxHeight, const Colour& fill, const Colour& outline, int maxSize,
                       const std::string& language) {
    if (text.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ready_) return;
    const std::vector<std::string> lines = splitLines(text);
    const float lineGap = 1.1f;
    // First guess from the height alone: 50 pixels for two lines gives 50 / 2.2, so 22 points,
    // unless maxSize is lower. The loop below can only go down from here.
    int size = std::min<int>(maxSize, int(maxHeight / (lines.size() * lineGap)));
    // Shrink until the widest line fits and the lines fit the height (the CJK and Devanagari
    // faces are taller than Latin at the same size).
    for (; size >= kMinReadableSize; --size) {
        int widest = 0, height = 0;
        bool ok = true;
        for (const std::string& l : lines) {
            const Face f = font(l, language, size, 0);
            if (!f.font) {
                ok = false;
                break;
            }
            int w = 0, h = 0;
            TTF_SizeUTF8(f.font, l.c_str(), &w, &h);
            widest = std::max(widest, w);
            height += TTF_FontLineSkip(f.font);
        }
        if (!ok) return;
        // The quarter of the size kept free in the width makes room for the ring on both sides: at
        // 24 points that is 6 pixels for a ring of 2 each side.
        if (widest + size / 4 <= maxWidth && height <= maxHeight * lineGap) break;
    }
    if (size < kMinReadableSize) return;
    const int ring = std::max(1, size / 12);
    float total = 0;
    // The loop above ends with a break only after each line's font opened at this size, so these
    // lookups find non-null handles in the cache.
    for (const std::string& l : lines)
        total += float(TTF_FontLineSkip(font(l, language, size, 0).font));
    float y = cy - total * 0.5f;
    for (const std::string& l : lines) {
        const Face body = font(l, language, size, 0);
        const Face edge = font(l, language, size, ring);
        if (!body.font || !edge.font) return;
        if (!l.empty()) {
            const SDL_Color o{outline.r, outline.g, outline.b, outline.a};
            const SDL_Color f{fill.r, fill.g, fill.b, fill.a};
            // The outline goes down first so that the fill covers its middle. Its surface is
            // larger by the ring on each side, so it starts ring pixels higher; centring by its
            // own width settles the horizontal shift.
            if (SDL_Surface* back = TTF_RenderUTF8_Blended(edge.font, l.c_str(), o)) {
                canvas.blit(back, int(std::lround(cx - back->w * 0.5f)),
                            int(std::lround(y - ring)));
                SDL_FreeSurface(back);
            }
            if (SDL_Surface* front = TTF_RenderUTF8_Blended(body.font, l.c_str(), f)) {
                canvas.blit(front, int(std::lround(cx - front->w * 0.5f)), int(std::lround(y)));
                SDL_FreeSurface(front);
            }
        }
        // Empty lines are not rendered but still advance y, which keeps blank rows in the label.
        y += float(TTF_FontLineSkip(body.font));
    }
}

}  // namespace pack
