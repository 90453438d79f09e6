// An image as the game reads it: from a file, the header probe that sizes sprites before any
// pixel is decoded, then the decode that makes the texture; from memory (images that emitter
// files embed), the header reader and the decode of the bytes. When a header and its decode
// both take the image they must agree on its size, or a sprite would be laid out at one size
// and drawn at another.
#include <SDL.h>

#include <string>

#include "fuzz_support.h"
#include "platform/core/image_header.h"
#include "platform/core/null/png_image_source.h"
#include "platform/render/sdl/image_loader.h"

namespace {

void checkDecoded(const eng::sdl::DecodedImage& image, bool sized, eng::Size header,
                  const char* how) {
    if (!image.surface) {
        if (image.error.empty()) fuzz::fail(std::string(how) + ": refused without a reason");
        return;
    }
    const SDL_Surface* s = image.surface.get();
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 0 || s->h <= 0)
        fuzz::fail(std::string(how) + ": decoded surface is not ARGB pixels");
    if (sized && (header.width != float(s->w) || header.height != float(s->h)))
        fuzz::fail(std::string(how) + ": header says " + std::to_string(header.width) + "x" +
                   std::to_string(header.height) + ", pixels are " + std::to_string(s->w) + "x" +
                   std::to_string(s->h));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(fuzz::bytesOf(data, size));
    const std::string& root = fuzz::scratchFolder();
    fuzz::writeFile(root + "pic.png", bytes);

    eng::PngImageSource probe(root, nullptr);
    eng::Size fileHeader;
    const bool fileSized = probe.probe("pic.png", fileHeader);
    checkDecoded(eng::sdl::loadImage(root + "pic.png"), fileSized, fileHeader, "file");

    eng::Size memoryHeader;
    std::string why;
    const bool memorySized = eng::imageSizeOf(bytes, memoryHeader, why);
    if (!memorySized && why.empty()) fuzz::fail("header refused without a reason");
    if (fileSized && (!memorySized || memoryHeader.width != fileHeader.width ||
                      memoryHeader.height != fileHeader.height))
        fuzz::fail("the two header readers disagree");
    checkDecoded(eng::sdl::decodeImage(bytes, eng::sdl::ImageKinds::PngOrTiff), memorySized,
                 memoryHeader, "memory");
    return 0;
}
