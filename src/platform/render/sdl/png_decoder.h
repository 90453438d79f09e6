// A direct PNG decode for the pack's own kind of image (8 bits a channel, RGB or RGBA, not
// interlaced, no transparent colour): straight into an ARGB8888 surface, whether it has
// alpha found on the way. SDL_image gives the same
// pixels but through a surface of its own format and a conversion, which was most of the time to
// the first frame after loading.
#pragma once

#include <SDL.h>

#include <string>

namespace eng::sdl {

// The image's pixels (hasAlpha: some are not opaque), or null when it is of another kind or libpng
// refuses it (the caller then decodes it the general way, which also says why a damaged one fails).
SDL_Surface* decodeSimplePng(const std::string& bytes, bool& hasAlpha);

}  // namespace eng::sdl
