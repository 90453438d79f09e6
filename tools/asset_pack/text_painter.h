// Writes short labels on the placeholder art with SDL2_ttf. Without a usable font the pack is
// still built, only without text. FreeType is not used from two threads at once: every call
// takes the painter's lock (the shapes and the PNG encoding still run in parallel).
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <string>

#include "canvas.h"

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

    // True when the font has a glyph for every character of the UTF-8 text.
    bool covers(const std::string& text);

    // Centres the text (lines split at '\n') on (cx, cy), as large as fits the box and at
    // most maxSize points, with an outline for contrast. Text that would come out smaller
    // than a readable size is left out.
    void draw(Canvas& canvas, const std::string& text, float cx, float cy, float maxWidth,
              float maxHeight, const Colour& fill, const Colour& outline, int maxSize = 64);

  private:
    TTF_Font* font(int size, int outline);

    std::string path_;
    bool ready_ = false;
    std::mutex mutex_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

}  // namespace pack
