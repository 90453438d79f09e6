// Text with an edge: each line is drawn twice by SDL_ttf, in the edge colour with the font's
// outline set and in the fill colour over it, the lines centred one line skip apart (as the
// wrapped text path lays them out).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace eng::sdl {

// A new ARGB surface (the caller frees it), or null when the text draws nothing.
SDL_Surface* renderOutlinedText(TTF_Font* font, const std::string& text, SDL_Color fill,
                                SDL_Color edge, int edgeWidth);

}  // namespace eng::sdl
