// Decoding and placeholders. The placeholder is built on the CPU once per texture, so a
// missing image costs a normal copy per frame.
#include "platform/render/sdl/image_loader.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/render/sdl/font_library.h"

namespace eng::sdl {

namespace {

// Bigger placeholders are stretched from this size: a missing full-screen image must not
// cost a huge surface.
constexpr int kMaxPlaceholderSide = 2048;
constexpr int kCheckerCell = 16;  // pixels
constexpr Uint32 kMagenta = 0xffff00ff, kDarkMagenta = 0xff600060, kWhitePixel = 0xffffffff;

}  // namespace

DecodedImage loadImage(const std::string& path) {
    DecodedImage out;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        out.error = IMG_GetError();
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
    const float px = std::clamp(h * 0.25f, 10.f, 18.f);
    TTF_Font* font = fonts->font("", px);
    if (!font) return s;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{255, 255, 255, 255});
    if (!text) return s;
    SurfacePtr label(text);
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
