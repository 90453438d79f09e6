// Image pixels for textures: PNG files decoded with SDL2_image into 32-bit ARGB surfaces (with
// a note whether any pixel is see-through), and the placeholder shown for images that are
// missing or cannot be decoded.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace eng::sdl {

class FontLibrary;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct DecodedImage {
    SurfacePtr surface;  // ARGB8888; null on failure
    bool hasAlpha = false;
    std::string error;  // why it failed
};

// Decodes the PNG file at path. Never throws; bad or empty files, and files of any other
// format, give an error.
DecodedImage loadImage(const std::string& path);
enum class ImageKinds { PngOnly, PngOrTiff };
// Decodes an image file's bytes held in memory, with the same checks; TIFF too when asked
// (the textures that emitter files carry or name).
DecodedImage decodeImage(const std::string& bytes, ImageKinds kinds = ImageKinds::PngOnly);
// Divides the colours of an ARGB8888 surface by their alpha (images stored premultiplied).
void unpremultiply(SDL_Surface* argb);

// Writes the surface as a PNG file at path through replaceFile (file_write.h), so a reader
// never finds half a file and nothing planted at path is followed. Empty on success, otherwise
// why not; notes gets a line for a link replaced or a folder set aside.
std::string savePng(SDL_Surface* surface, const std::string& path, std::vector<std::string>& notes);

// True when some pixel of an ARGB8888 surface is not fully opaque.
bool surfaceHasAlpha(SDL_Surface* argb);

// A magenta checker box of the given size (at least 1 x 1) with a frame and, where it fits,
// the image's name on it.
SurfacePtr makePlaceholder(Size size, const std::string& name, FontLibrary* fonts);

}  // namespace eng::sdl
