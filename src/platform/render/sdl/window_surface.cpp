// Choosing the window's renderer, and showing a software canvas on the window's surface.
#include "platform/render/sdl/window_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/director/director.h"

namespace eng::sdl {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The OpenGL implementation behind an SDL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty
// for renderers of other kinds.
std::string glRendererOf(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    // Matches on the first six letters, so "opengl", "opengles" and "opengles2" all pass. Other
    // drivers return before any GL call is made.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6))
        return {};
    using GetString = const unsigned char*(SDLCALL*)(unsigned);
    // The renderer's context is current on this thread once it is made.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

std::string nameOf(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "unknown";
}

}  // namespace

bool drawsOnTheCpu(const std::string& gl) {
    // A case-sensitive search for a part of the name. An empty string matches nothing, so a
    // renderer that isn't OpenGL counts as a GPU one.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
        if (gl.find(cpu) != std::string::npos) return true;
    return false;
}

WindowDrawing chooseWindowDrawing(SDL_Window* window) {
    WindowDrawing out;
    const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    std::string reason;
    if (forced && SDL_strcasecmp(forced, "software") == 0) {
        reason = "as SDL_RENDER_DRIVER asks";
    } else {
        SDL_Renderer* r = SDL_CreateRenderer(
            window, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        const std::string gl = r ? glRendererOf(r) : "";
        // A driver named in the hint is kept even when its OpenGL draws on the CPU; the CPU test
        // only decides when nothing was forced.
        if (r && (forced || !drawsOnTheCpu(gl))) {
            out.renderer = r;
            out.why = "drawing the window with SDL's " + nameOf(r) + " renderer" +
                      (gl.empty() ? "" : " (" + gl + ")") +
                      ", the whole frame when anything changed" +
                      (forced ? ", as SDL_RENDER_DRIVER asks" : "");
            return out;
        }
        if (r) {
            reason = "the OpenGL here, " + gl + ", draws on the CPU";
            // The renderer must go before the fallback: SDL does not let a window have both a
            // renderer and a window surface in use.
            SDL_DestroyRenderer(r);
        } else {
            reason = std::string("no accelerated renderer: ") + SDL_GetError();
        }
    }
    // The window's surface straight on the display (XShm on X11), not through OpenGL: set
    // before the surface is first asked for, unless the user chose.
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Size design = Director::currentDesignSize();
    // WindowSurface::copy reads these pixels as 32-bit ARGB8888 words, so the format here and the
    // one there must change together.
    out.canvas.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(design.width),
                                                    static_cast<int>(design.height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
    // The renderer draws straight into the canvas's pixels, so the canvas must outlive it.
    out.renderer = out.canvas ? SDL_CreateSoftwareRenderer(out.canvas.get()) : nullptr;
    if (!out.renderer) {
        // On failure both renderer and canvas are null, and why carries the SDL error.
        out.canvas.reset();
        out.why = std::string("no software renderer either: ") + SDL_GetError();
        return out;
    }
    out.why =
        "drawing the window with SDL's software renderer, only what changed, onto the "
        "window's own surface (" +
        reason + ")";
    return out;
}

WindowWatch::WindowWatch(SDL_Window* window) : windowId_(SDL_GetWindowID(window)) {
    // SDL keeps this raw pointer, so the object must stay at one address until the destructor
    // removes the watch with the same function and pointer.
    SDL_AddEventWatch(&WindowWatch::watch, this);
}

WindowWatch::~WindowWatch() {
    SDL_DelEventWatch(&WindowWatch::watch, this);
}

bool WindowWatch::takeUncovered() {
    // Reading clears the flag, so several events between two calls are reported as one.
    const bool was = uncovered_;
    uncovered_ = false;
    return was;
}

int WindowWatch::watch(void* self, SDL_Event* e) {
    auto* me = static_cast<WindowWatch*>(self);
    if (e->type != SDL_WINDOWEVENT || e->window.windowID != me->windowId_) return 0;
    switch (e->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            me->uncovered_ = true;
            break;
        default:
            break;
    }
    // SDL ignores what an event watch returns; the event still reaches the queue.
    return 0;
}

void WindowSurface::present(SDL_Surface* canvas, const std::vector<SDL_Rect>& rects, bool whole) {
    // Asked for on every call, because a resize invalidates the earlier surface. SDL owns it, so
    // it is never freed here.
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window || !canvas) return;
    // The sizes start at 0, so the first call always builds the tables. They depend on the canvas
    // size too but are rebuilt only when the window's changes, so every call must pass a canvas of
    // the same size.
    if (window->w != width_ || window->h != height_) {
        whole = true;
        width_ = window->w, height_ = window->h;
        // The source pixel under each window pixel's centre.
        columns_.resize(static_cast<size_t>(width_));
        rows_.resize(static_cast<size_t>(height_));
        // With a canvas 4 wide and a window 6 wide, columns 0 to 5 read canvas columns 0, 1, 1, 2,
        // 3, 3. The products are 64-bit so that large sizes cannot overflow.
        for (int x = 0; x < width_; ++x)
            columns_[x] = std::min(canvas->w - 1, int((2LL * x + 1) * canvas->w / (2LL * width_)));
        for (int y = 0; y < height_; ++y)
            rows_[y] = std::min(canvas->h - 1, int((2LL * y + 1) * canvas->h / (2LL * height_)));
        row_.resize(static_cast<size_t>(width_));
    }
    shown_.clear();
    // Pixels must replace what the window shows; with blending on, the canvas's alpha would mix
    // them with the old picture.
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    if (whole) {
        copy(canvas, window, SDL_Rect{0, 0, canvas->w, canvas->h});
    } else {
        for (const SDL_Rect& r : rects) copy(canvas, window, r);
    }
    if (!shown_.empty())
        SDL_UpdateWindowSurfaceRects(window_, shown_.data(), static_cast<int>(shown_.size()));
}

void WindowSurface::copy(SDL_Surface* canvas, SDL_Surface* window, const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (window->w == canvas->w && window->h == canvas->h) {
        // SDL_BlitSurface writes the clipped rectangle back into dst, so it gets copies and r
        // stays as given.
        SDL_Rect src = r, dst = r;
        SDL_BlitSurface(canvas, &src, window, &dst);
        shown_.push_back(r);
        return;
    }
    // Every window pixel whose source lies in r, and a pixel more on each side.
    const auto from = [](int v, int to, int of) { return int(int64_t(v) * to / of) - 1; };
    // Rounds up where from rounds down. With canvas 4 and window 6, canvas column 1 gives window
    // columns 0 up to but not including 4, which covers columns 1 and 2 that read it. The extra
    // pixels do no harm, since the tables give each window pixel a fixed source.
    const auto upTo = [](int v, int to, int of) {
        return int((int64_t(v) * to + of - 1) / of) + 1;
    };
    const int x0 = std::max(0, from(r.x, window->w, canvas->w));
    const int x1 = std::min(window->w, upTo(r.x + r.w, window->w, canvas->w));
    const int y0 = std::max(0, from(r.y, window->h, canvas->h));
    const int y1 = std::min(window->h, upTo(r.y + r.h, window->h, canvas->h));
    if (x1 <= x0 || y1 <= y0) return;
    const bool lockCanvas = SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) == 0;
    const bool lockWindow = SDL_MUSTLOCK(window) && SDL_LockSurface(window) == 0;
    const Uint32 format = window->format->format;
    // RGB888 here is also 32 bits a pixel with the colours in the same places and the top byte
    // unused, so words can be stored unchanged.
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    for (int y = y0; y < y1; ++y) {
        const auto* src = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(canvas->pixels) + size_t(rows_[y]) * canvas->pitch);
        auto* dst = static_cast<Uint8*>(window->pixels) + size_t(y) * window->pitch;
        // Other formats collect the row at the start of row_, which has room for a full window
        // width, and are converted below.
        Uint32* out = direct ? reinterpret_cast<Uint32*>(dst) + x0 : row_.data();
        for (int x = x0; x < x1; ++x) *out++ = src[columns_[x]];
        if (!direct)
            SDL_ConvertPixels(x1 - x0, 1, SDL_PIXELFORMAT_ARGB8888, row_.data(), (x1 - x0) * 4,
                              format, dst + size_t(x0) * window->format->BytesPerPixel,
                              window->pitch);
    }
    if (lockWindow) SDL_UnlockSurface(window);
    if (lockCanvas) SDL_UnlockSurface(canvas);
    // Recorded in window pixels, not canvas pixels, since present hands the list to
    // SDL_UpdateWindowSurfaceRects.
    shown_.push_back({x0, y0, x1 - x0, y1 - y0});
}

}  // namespace eng::sdl
