// Decoding and placeholders. The placeholder is built on the CPU once per texture, so a
// missing image costs a normal copy per frame.
#include "platform/render/sdl/image_loader.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/core/image_header.h"
#include "platform/render/sdl/font_library.h"
#include "platform/render/sdl/png_decoder.h"
#include "platform/render/sdl/png_encoder.h"
#include "platform/services/asset_limits.h"
#include "platform/services/file_write.h"
#include "platform/services/regular_file.h"

namespace eng::sdl {

namespace {

// Bigger placeholders are stretched from this size: a missing full-screen image must not
// cost a huge surface.
constexpr int kMaxPlaceholderSide = 2048;
constexpr int kCheckerCell = 16;  // pixels
constexpr Uint32 kMagenta = 0xffff00ff, kDarkMagenta = 0xff600060, kWhitePixel = 0xffffffff;

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint64_t kMaxPixels = uint64_t(8192) * 8192;  // 256 MB of ARGB

uint32_t readBE32(const std::string& b, size_t at) {
    const auto u = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(b[i]));
    };
    return (u(at) << 24) | (u(at + 1) << 16) | (u(at + 2) << 8) | u(at + 3);
}

// SDL_image's PNG reader does not notice the end of the data: a truncated file makes it read
// the same stale bytes for ever. So walk the chunks first: every one must fit in the file,
// the header must be sane and the image must end with its IEND chunk.
std::string checkPng(const std::string& b) {
    if (b.size() < 8 + 25 || readBE32(b, 8) != 13 || b.compare(12, 4, "IHDR") != 0)
        return "not a whole PNG header";
    const uint64_t w = readBE32(b, 16), h = readBE32(b, 20);
    if (w == 0 || h == 0 || w * h > kMaxPixels) return "implausible image size";
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint64_t length = readBE32(b, at);
        if (at + 12 + length > b.size()) break;
        if (b.compare(at + 4, 4, "IEND") == 0) return {};
        at += 12 + length;
    }
    return "truncated PNG";
}

// SDL_image's TIFF reader allocates the whole picture as its directory says, whatever the
// data holds: the size must be one the header reader takes, and not huge.
std::string checkTiff(const std::string& b) {
    Size size;
    std::string error;
    if (!imageSizeOf(b, size, error) || uint64_t(size.width) * uint64_t(size.height) > kMaxPixels)
        return error.find("implausible") != std::string::npos || error.empty()
                   ? "implausible image size"
                   : "not a whole TIFF header";
    return {};
}

// SDL2_image reads what the game's own PNG decode does not: TIFF, and PNGs of other kinds.
// Natively it is opened at the first such image, as the pack has none: it brings its codecs'
// libraries (TIFF, WebP, JPEG, ...), which the program's start loaded for nothing. The
// browser build links it in.
struct ImageReaders {
    SDL_Surface* (*png)(SDL_RWops*) = nullptr;
    SDL_Surface* (*tiff)(SDL_RWops*) = nullptr;
    std::string error;  // empty: loaded
};

ImageReaders loadReaders() {
    ImageReaders r;
#ifdef __EMSCRIPTEN__
    r.png = IMG_LoadPNG_RW;
    r.tiff = IMG_LoadTIF_RW;
#else
    static_assert(std::is_same_v<decltype(r.png), decltype(&IMG_LoadPNG_RW)> &&
                  std::is_same_v<decltype(r.tiff), decltype(&IMG_LoadTIF_RW)>);
    constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";
    // Kept for the process's life.
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (lib) {
        r.png = reinterpret_cast<decltype(r.png)>(dlsym(lib, "IMG_LoadPNG_RW"));
        r.tiff = reinterpret_cast<decltype(r.tiff)>(dlsym(lib, "IMG_LoadTIF_RW"));
    }
    if (!r.png || !r.tiff) {
        const char* why = dlerror();
        r.error = why ? why : std::string("cannot load ") + kLibrary;
    }
#endif
    return r;
}

const ImageReaders& readers() {
    static const ImageReaders r = loadReaders();
    return r;
}

}  // namespace

DecodedImage loadImage(const std::string& path) {
    const FileBytes file = readRegularFile(path, kMaxImageFileBytes);
    if (!file.ok) {
        DecodedImage out;
        out.error = file.missing ? "cannot be opened" : file.error;
        return out;
    }
    return decodeImage(file.bytes, ImageKinds::PngOnly);
}

DecodedImage decodeImage(const std::string& bytes, ImageKinds kinds) {
    DecodedImage out;
    if (bytes.empty()) {
        out.error = "empty file";
        return out;
    }
    // Only PNG (and TIFF where asked): the pack and the game's own screenshots are PNG, the
    // particle editor embeds TIFF, and the header probe that sizes sprites reads these two
    // only. Left to guess, SDL_image would also run its SVG, XCF, PCX, ... readers on whatever
    // a damaged file starts with (one of them asks for terabytes on a 40-byte file).
    const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
    const bool tiff = kinds == ImageKinds::PngOrTiff && bytes.size() >= 4 &&
                      (bytes.compare(0, 4, std::string("II*\0", 4)) == 0 ||
                       bytes.compare(0, 4, std::string("MM\0*", 4)) == 0);
    if (!png && !tiff) {
        out.error = kinds == ImageKinds::PngOnly ? "not a PNG file" : "not a PNG or TIFF image";
        return out;
    }
    out.error = png ? checkPng(bytes) : checkTiff(bytes);
    if (!out.error.empty()) return out;
    if (png) {
        if (SDL_Surface* direct = decodeSimplePng(bytes, out.hasAlpha)) {
            out.surface.reset(direct);
            return out;
        }
    }
    if (!readers().error.empty()) {
        out.error = readers().error;
        return out;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* raw = !rw ? nullptr : png ? readers().png(rw) : readers().tiff(rw);
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        out.error = SDL_GetError();
        if (out.error.empty()) out.error = "cannot be decoded";
        return out;
    }
    SurfacePtr loaded(raw);
    if (loaded->w <= 0 || loaded->h <= 0) {
        out.error = "image has no pixels";
        return out;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        out.error = SDL_GetError();
        return out;
    }
    out.hasAlpha = surfaceHasAlpha(argb.get());
    out.surface = std::move(argb);
    return out;
}

void unpremultiply(SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                              static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x], a = p >> 24;
            if (a == 0 || a == 255) continue;
            const auto channel = [a](Uint32 c) {
                return std::min<Uint32>(255, (c * 255 + a / 2) / a);
            };
            row[x] = (a << 24) | (channel((p >> 16) & 0xff) << 16) |
                     (channel((p >> 8) & 0xff) << 8) | channel(p & 0xff);
        }
    }
    if (locked) SDL_UnlockSurface(s);
}

std::string savePng(SDL_Surface* surface, const std::string& path,
                    std::vector<std::string>& notes) {
    // Encoded in memory and written by us, so a full disk is noticed and the rename never puts
    // a cut file in place of the last good picture.
    std::string png, why;
    if (!encodePng(surface, png, why)) return why;
    if (!replaceFile(path, png, notes, why)) return why;
    return {};
}

bool surfaceHasAlpha(SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return true;
    const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
    bool any = false;
    for (int y = 0; y < s->h && !any; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                any = true;
                break;
            }
    }
    if (locked) SDL_UnlockSurface(s);
    return any;
}

SurfacePtr makePlaceholder(Size size, const std::string& name, FontLibrary* fonts) {
    const auto side = [](float v) {
        return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxPlaceholderSide);
    };
    const int w = side(size.width), h = side(size.height);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return s;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                              static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            const bool light = ((x / kCheckerCell) + (y / kCheckerCell)) % 2 == 0;
            row[x] = frame ? kWhitePixel : light ? kMagenta : kDarkMagenta;
        }
    }
    if (!fonts || name.empty() || w < 24 || h < 16) return s;
    // The file's own name (folders dropped), as large as fits, down to a legible minimum.
    const std::string shown = name.substr(name.find_last_of('/') + 1);
    SurfacePtr label;
    for (float px = std::clamp(h * 0.25f, 8.f, 18.f); px >= 8.f && !label; px -= 2.f) {
        TTF_Font* font = fonts->font("", px);
        if (!font) return s;
        int tw = 0, th = 0;
        if (TTF_SizeUTF8(font, shown.c_str(), &tw, &th) != 0) return s;
        if (tw > w - 8 && px - 2.f >= 8.f) continue;
        label.reset(TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!label) return s;
    }
    if (!label) return s;
    // A dark band behind the name keeps it readable on the checker.
    SDL_Rect band{2, std::max(2, (h - label->h) / 2), w - 4, std::min(label->h, h - 4)};
    SDL_FillRect(s.get(), &band, 0xff000000);
    SDL_Rect at{std::max(4, (w - label->w) / 2), band.y, 0, 0};
    SDL_Rect clip{2, 2, w - 4, h - 4};
    SDL_SetClipRect(s.get(), &clip);
    SDL_BlitSurface(label.get(), nullptr, s.get(), &at);
    SDL_SetClipRect(s.get(), nullptr);
    return s;
}

}  // namespace eng::sdl
