// PNG encoding of ARGB8888 surfaces for pictures the game saves (screenshots, the autoplay's
// album, the tests' pictures). Tuned for speed: a picture is taken while the game waits.
#pragma once

#include <SDL.h>

#include <string>

namespace eng::sdl {

// The surface's pixels, with their alpha, as a whole PNG file in memory; false with why when
// libpng refuses.
bool encodePng(SDL_Surface* argb, std::string& png, std::string& why);

}  // namespace eng::sdl
