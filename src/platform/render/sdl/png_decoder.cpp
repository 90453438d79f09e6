#include "platform/render/sdl/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace eng::sdl {

namespace {

struct Input {
    const std::string* bytes;
    size_t at;
};

void take(png_structp png, png_bytep data, png_size_t size) {
    auto* in = static_cast<Input*>(png_get_io_ptr(png));
    if (size > in->bytes->size() - in->at) png_error(png, "truncated PNG");
    std::memcpy(data, in->bytes->data() + in->at, size);
    in->at += size;
}

void fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void warn(png_structp, png_const_charp) {}

// Between setjmp and a longjmp back only plain C data lives: nothing to unwind. False when
// the image is not of the simple kind or cannot be read.
bool decodeRows(png_structp png, png_infop info, SDL_Surface** out, bool* hasAlpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA) ||
        interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS))
        return false;
    // RGB images get an opaque alpha, as a conversion would give them.
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#ifdef PNG_IGNORE_ADLER32
    // Each chunk's CRC-32 already covers the compressed bytes.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_update_info(png, info);
    *out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32,
                                          SDL_PIXELFORMAT_ARGB8888);
    if (!*out) return false;
    uint32_t allAlpha = 0xff;
    for (png_uint_32 y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<png_bytep>((*out)->pixels) +
                                              static_cast<size_t>(y) * (*out)->pitch);
        png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        // R, G, B, A bytes to ARGB8888 words, here while the row is in the cache: cheaper
        // than libpng's own reordering.
        for (png_uint_32 x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const Uint8*>(row + x);
            allAlpha &= p[3];
            row[x] = (Uint32(p[3]) << 24) | (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
        }
    }
    *hasAlpha = allAlpha != 0xff;
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

SDL_Surface* decodeSimplePng(const std::string& bytes, bool& hasAlpha) {
    Input in{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &in, take);
    SDL_Surface* surface = nullptr;
    const bool ok = decodeRows(png, info, &surface, &hasAlpha);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok && surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    return surface;
}

}  // namespace eng::sdl
