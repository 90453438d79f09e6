/*
 * Turns an xwd dump held in memory or a PNG file into the same RgbImage, rows from the top down,
 * so that window captures and saved pictures can be compared. Both decoders return nothing on
 * failure and put the reason in error. lit and differingShare then work on that common form, with
 * thresholds that let small colour differences pass.
 */
#include "desktop/rgb_image.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/render/sdl/image_loader.h"

namespace glimmora::testing {

namespace {

// XWD headers are 25 big-endian 32-bit fields, then the window's name.
enum XwdField {
    // The values are field indexes, not byte offsets: kWidth = 4 is read from bytes 16 to 19.
    kHeaderSize = 0,
    kVersion = 1,
    kFormat = 2,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kVisualClass = 13,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColors = 19,
    kFieldCount = 25
};
constexpr uint32_t kZPixmap = 2, kTrueColor = 4, kDirectColor = 5;
constexpr size_t kColorEntrySize = 12;

// The caller makes sure that four bytes exist at this place. The uint8_t casts keep bytes from
// 0x80 up from being sign-extended.
uint32_t bigEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
           uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

// The channel under mask, scaled to 0..255.
int channel(uint32_t pixel, uint32_t mask) {
    // Without a set bit the loop below would find no place to stop.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u)) ++shift;
    const uint32_t max = mask >> shift;
    // For mask 0x3ff00000 the shift is 20 and max is 1023, so a field value of 512 becomes 512 *
    // 255 / 1023 = 127.
    return static_cast<int>(((pixel & mask) >> shift) * 255u / max);
}

}  // namespace

std::optional<RgbImage> decodeXwd(const std::string& bytes, std::string& error) {
    if (bytes.size() < kFieldCount * 4) {
        error = "xwd output too short";
        return std::nullopt;
    }
    uint32_t f[kFieldCount];
    for (size_t i = 0; i < kFieldCount; ++i) f[i] = bigEndian32(bytes, i * 4);
    if (f[kVersion] != 7 || f[kFormat] != kZPixmap ||
        (f[kVisualClass] != kTrueColor && f[kVisualClass] != kDirectColor) ||
        (f[kBitsPerPixel] != 24 && f[kBitsPerPixel] != 32)) {
        error = "xwd output is not a true-colour ZPixmap of 24 or 32 bits per pixel";
        return std::nullopt;
    }
    const size_t width = f[kWidth], height = f[kHeight], perLine = f[kBytesPerLine];
    const size_t bpp = f[kBitsPerPixel] / 8;
    // The header size includes the window's name, and the colour entries come before the pixels. A
    // header of 107 bytes with 256 colours puts the first pixel at 107 + 3072 = 3179.
    const size_t start = size_t(f[kHeaderSize]) + size_t(f[kColors]) * kColorEntrySize;
    // The order matters: perLine is known to be above zero before it divides, and start to lie
    // within the data before it is subtracted. Dividing avoids a product that could overflow.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || perLine < width * bpp ||
        start > bytes.size() || (bytes.size() - start) / perLine < height) {
        error = "xwd output has an impossible size";
        return std::nullopt;
    }
    RgbImage img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.pixels.resize(width * height);
    const bool msbFirst = f[kByteOrder] != 0;
    for (size_t y = 0; y < height; ++y) {
        for (size_t x = 0; x < width; ++x) {
            const size_t at = start + y * perLine + x * bpp;
            uint32_t pixel = 0;
            for (size_t i = 0; i < bpp; ++i) {
                const uint32_t byte = uint8_t(bytes[at + i]);
                // Bytes 11 22 33 (hex) become 0x112233 with the most significant byte first, and
                // 0x332211 otherwise.
                pixel |= msbFirst ? byte << (8 * (bpp - 1 - i)) : byte << (8 * i);
            }
            img.pixels[y * width + x] = {channel(pixel, f[kRedMask]), channel(pixel, f[kGreenMask]),
                                         channel(pixel, f[kBlueMask])};
        }
    }
    return img;
}

std::optional<RgbImage> loadPng(const std::string& path, std::string& error) {
    eng::sdl::DecodedImage decoded = eng::sdl::loadImage(path);
    if (!decoded.surface) {
        error = decoded.error;
        return std::nullopt;
    }
    SDL_Surface* s = decoded.surface.get();
    RgbImage img;
    img.width = s->w;
    img.height = s->h;
    img.pixels.resize(static_cast<size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which can exceed the width. Reading whole uint32_t values
        // relies on loadImage giving four bytes per pixel.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(row[x], s->format, &r, &g, &b);
            img.pixels[static_cast<size_t>(y) * s->w + x] = {r, g, b};
        }
    }
    SDL_UnlockSurface(s);
    return img;
}

bool lit(Rgb c) {
    // (16, 16, 16) adds up to 48 and still counts as dark.
    return c.r + c.g + c.b > 48;
}

double differingShare(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height || a.width == 0 || a.height == 0) return 1;
    constexpr int kGrid = 24;
    int differing = 0;
    for (int gy = 0; gy < kGrid; ++gy) {
        for (int gx = 0; gx < kGrid; ++gx) {
            // Samples the centres of a 24 x 24 grid: a width of 768 gives x = 16, 48 and so on to
            // 752.
            const int x = (2 * gx + 1) * a.width / (2 * kGrid);
            const int y = (2 * gy + 1) * a.height / (2 * kGrid);
            const Rgb p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++differing;
        }
    }
    return double(differing) / (kGrid * kGrid);
}

}  // namespace glimmora::testing
