// Fonts for labels: the game's font names are aliases ("Arial", "GROBOLD", anything else)
// resolved to fonts the system ships (DejaVu Sans, else GNU FreeSans), opened once per pixel
// size with SDL_ttf; text in Arabic, Devanagari, Chinese, Japanese or Korean takes the Noto
// face of its script, shaped. One library per process, shared by the text measurer and the
// renderers.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

namespace eng::sdl {

class FontLibrary {
  public:
    // The process's library (created on first use, gone when its last user lets go).
    static std::shared_ptr<FontLibrary> shared();
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font file an alias stands for; empty when no font could be found on this system.
    std::string resolve(const std::string& alias) const;
    // The font for the text at a pixel size (rounded, at least 1); null when none could be
    // opened (logged once).
    TTF_Font* font(const std::string& alias, float pixelSize, std::string_view text = {});

  private:
    bool ready_ = false;
    std::string regular_, bold_;
    std::map<std::tuple<std::string, long, int>, TTF_Font*> open_;  // path, face, size
    bool reported_ = false;
};

}  // namespace eng::sdl
