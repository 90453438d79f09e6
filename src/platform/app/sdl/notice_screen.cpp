// Plain SDL and SDL_ttf: no engine runs behind a notice, so nothing of the game's is touched.
#include "platform/app/sdl/notice_screen.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "platform/app/sdl/sdl_window.h"
#include "platform/render/sdl/font_library.h"

namespace eng::sdl {

namespace {

// The salon's soft pink behind dark plum letters.
constexpr SDL_Color kBackground{250, 226, 236, 255};
constexpr SDL_Color kText{74, 28, 64, 255};
// At this output width a line's size is used as it stands; draw() scales it from here.
constexpr float kDesignWidth = 768;

// Works in two passes, because the stack can only be centred once the height of every wrapped line
// is known: the first turns lines into textures and adds up their heights, the second places them.
// Nothing is kept between calls, so each redraw follows the current output size.
void draw(SDL_Renderer* renderer, FontLibrary& fonts, const std::vector<NoticeLine>& lines) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_SetRenderDrawColor(renderer, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(renderer);
    // An output 384 pixels wide gives 0.5, so a line of size 28 is drawn at 14. Below 192 pixels
    // the factor stays at 0.25.
    const float k = std::max(0.25f, static_cast<float>(w) / kDesignWidth);
    const int margin = std::max(8, w / 12);
    struct Block {
        SDL_Texture* texture;
        int w, h;
    };
    std::vector<Block> blocks;
    int total = 0;
    for (const NoticeLine& line : lines) {
        TTF_Font* font = fonts.font("", line.size * k, line.text);
        if (!font) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, line.text.c_str(), kText,
                                                        static_cast<Uint32>(w - 2 * margin));
        if (!s) continue;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        if (t) {
            blocks.push_back({t, s->w, s->h});
            total += s->h + margin / 2;
        }
        SDL_FreeSurface(s);
    }
    // A stack taller than the output starts at the margin, so its first lines stay visible and the
    // rest runs off the bottom.
    int y = std::max(margin, (h - total) / 2);
    for (const Block& b : blocks) {
        const SDL_Rect at{(w - b.w) / 2, y, b.w, b.h};
        SDL_RenderCopy(renderer, b.texture, nullptr, &at);
        y += b.h + margin / 2;
        SDL_DestroyTexture(b.texture);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

bool showNotice(Window& window, const std::string& title, const std::vector<NoticeLine>& lines) {
    if (!window.isOpen()) return false;
    window.setTitle(title);
    SDL_Renderer* renderer = SDL_CreateRenderer(window.handle(), -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
    const std::shared_ptr<FontLibrary> fonts = FontLibrary::shared();
    window.show();
    draw(renderer, *fonts, lines);
    for (bool seen = false; !seen;) {
        SDL_Event e;
        // On a timeout no event has been written to e, so the loop must go round again before the
        // switch reads it.
        if (!SDL_WaitEventTimeout(&e, 500)) {
            // Some window managers never say "exposed": draw again now and then.
            draw(renderer, *fonts, lines);
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
            case SDL_KEYDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERUP:
                seen = true;
                break;
            case SDL_WINDOWEVENT:
                // Resizing arrives here too, and drawing again wraps and centres the lines for the
                // new size.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    seen = true;
                else
                    draw(renderer, *fonts, lines);
                break;
            default:
                break;
        }
    }
    // Only the renderer made here is destroyed; the window stays with the caller.
    SDL_DestroyRenderer(renderer);
    return true;
}

}  // namespace eng::sdl
