// libpng at zlib's fastest level with the "up" filter on every row: about five times faster
// than SDL_image's default (level 6, each row's filter chosen by trying all five), for files
// about a sixth larger. The pixels are the same whatever the level: PNG is lossless.
#include "platform/render/sdl/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace eng::sdl {

namespace {

struct Output {
    std::string* bytes;
    char message[160];
};

void append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    out->bytes->append(reinterpret_cast<const char*>(data), size);
}

void flush(png_structp) {}

void fail(png_structp png, png_const_charp message) {
    auto* out = static_cast<Output*>(png_get_error_ptr(png));
    snprintf(out->message, sizeof out->message, "%s", message ? message : "libpng failed");
    png_longjmp(png, 1);
}

void warn(png_structp, png_const_charp) {}

// Everything between setjmp and a longjmp back is plain C data: nothing to unwind.
bool encodeRows(png_structp png, png_infop info, SDL_Surface* s) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    // ARGB8888 words lie in memory as B, G, R, A on little-endian machines, A, R, G, B on
    // big-endian ones.
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    for (int y = 0; y < s->h; ++y)
        png_write_row(png, static_cast<png_bytep>(s->pixels) + static_cast<size_t>(y) * s->pitch);
    png_write_end(png, info);
    return true;
}

}  // namespace

bool encodePng(SDL_Surface* argb, std::string& png, std::string& why) {
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888 || argb->w <= 0 || argb->h <= 0) {
        why = "not a picture to encode";
        return false;
    }
    Output out{&png, {}};
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, fail, warn);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        why = "out of memory";
        return false;
    }
    png_set_write_fn(writer, &out, append, flush);
    const bool locked = SDL_MUSTLOCK(argb) && SDL_LockSurface(argb) == 0;
    const bool ok = encodeRows(writer, info, argb);
    if (locked) SDL_UnlockSurface(argb);
    png_destroy_write_struct(&writer, &info);
    if (!ok) why = out.message;
    return ok;
}

}  // namespace eng::sdl
