// Fonts for labels: the game's font names are aliases ("Arial", "GROBOLD", anything else)
// resolved to fonts the system ships (DejaVu Sans, else GNU FreeSans), opened once per pixel
// size with SDL_ttf. One library per process, shared by the text measurer and the renderers.
#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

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
    // The font at a pixel size (rounded, at least 1); null when none could be opened (logged
    // once).
    TTF_Font* font(const std::string& alias, float pixelSize);

  private:
    bool ready_ = false;
    std::string regular_, bold_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    bool reported_ = false;
};

}  // namespace eng::sdl
