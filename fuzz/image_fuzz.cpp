// An image file as the game reads it: the header probe that sizes sprites before any pixel is
// decoded, then the decode that makes the texture. When both take the file they must agree on
// its size, or a sprite would be laid out at one size and drawn at another.
#include <SDL.h>

#include <string>

#include "fuzz_support.h"
#include "platform/core/png_image_source.h"
#include "platform/render/sdl/image_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = fuzz::scratchFolder();
    fuzz::writeFile(root + "pic.png", fuzz::bytesOf(data, size));

    eng::PngImageSource probe(root, nullptr);
    eng::Size header;
    const bool sized = probe.probe("pic.png", header);

    const eng::sdl::DecodedImage image = eng::sdl::loadImage(root + "pic.png");
    if (!image.surface) {
        if (image.error.empty()) fuzz::fail("decode refused without a reason");
        return 0;
    }
    const SDL_Surface* s = image.surface.get();
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 0 || s->h <= 0)
        fuzz::fail("decoded surface is not ARGB pixels");
    if (sized && (header.width != float(s->w) || header.height != float(s->h)))
        fuzz::fail("header says " + std::to_string(header.width) + "x" +
                   std::to_string(header.height) + ", pixels are " + std::to_string(s->w) + "x" +
                   std::to_string(s->h));
    return 0;
}
