// Writes short labels on the placeholder art with SDL2_ttf. Latin, Cyrillic and Greek take
// DejaVu Sans; Arabic, Devanagari, Chinese, Japanese and Korean take their Noto face, shaped by
// HarfBuzz. Without a usable font the pack is still built, only without text. FreeType is not
// used from two threads at once: every call takes the painter's lock (the shapes and the PNG
// encoding still run in parallel).
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "canvas.h"
#include "platform/render/sdl/script_fonts.h"

namespace pack {

class TextPainter {
  public:
    // An empty path means no text.
    explicit TextPainter(std::string fontPath);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The bold DejaVu Sans (or the regular one) from the usual places; empty when none.
    // GLIMMORA_ASSET_FONT overrides the search.
    static std::string findFont();

    bool available() const { return ready_; }
    const std::string& fontPath() const { return path_; }

    // The fonts the art is drawn with: a change of it must redraw the images.
    std::string fingerprint();
    // The scripts that have no face on this system, or cannot be shaped ("Arabic, Hindi");
    // empty when every script can be written.
    std::string missingScripts();

    // True when the fonts have a glyph for every character of the UTF-8 text, and the text
    // can be shaped where its script needs it. language ("ja", "ko", ...) picks the face of
    // Han characters.
    bool covers(const std::string& text, const std::string& language = {});

    // Centres the text (lines split at '\n') on (cx, cy), as large as fits the box and at
    // most maxSize points, with an outline for contrast. Text that would come out smaller
    // than a readable size is left out.
    void draw(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth,
              float maxHeight, const Colour& fill, const Colour& outline, int maxSize = 64,
              const std::string& language = {});

  private:
    struct Face {
        TTF_Font* font = nullptr;
        bool shaped = false;
    };
    // The face for a line of text at a size and outline width.
    Face font(const std::string& line, const std::string& language, int size, int outline);

    std::string path_;
    bool ready_ = false;
    std::mutex mutex_;
    // (file, face index, size, outline) -> font
    std::map<std::tuple<std::string, long, int, int>, Face> fonts_;
};

}  // namespace pack
