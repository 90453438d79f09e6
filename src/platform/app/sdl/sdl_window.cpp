// SDL window creation and the fit-to-screen size.
#include "platform/app/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace eng::sdl {

namespace {

// SDL's video drivers that show nothing. SDL falls back to one of them when the display it was
// pointed at cannot be reached (a server that refuses the connection, or one resetting because
// its last client just left); a window there would run unseen, so that counts as no display.
bool showsNothing(const char* driver) {
    if (!driver) return true;
    for (const char* name : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver, name) == 0) return true;
    return false;
}

}  // namespace

Window::Window(const std::string& title, Size design, Size size) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
#ifdef __EMSCRIPTEN__
    // The page's canvas is always there.
    const bool displayNamed = true;
#else
    const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
    if ((forced && showsNothing(forced)) || !displayNamed) {
        noDisplay_ = true;
        return;
    }
    // The check for a display and the window share one connection: closing a first one could
    // make a display server reset just as the window's connection arrives.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        noDisplay_ = true;
        error_ = SDL_GetError();
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (showsNothing(driver) || SDL_GetNumVideoDisplays() <= 0) {
        noDisplay_ = true;
        error_ = std::string("the display could not be reached (SDL fell back to its ") +
                 (driver ? driver : "unknown") + " driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return;
    }
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{0, 0, static_cast<int>(design.width), static_cast<int>(design.height)};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Leave room for the window's frame; never larger than the design size.
        const double k =
            std::min({1.0, usable.w * 0.95 / design.width, usable.h * 0.9 / design.height});
        w = std::max(1, static_cast<int>(design.width * k));
        h = std::max(1, static_cast<int>(design.height * k));
    }
    // Hidden until show(): making an OpenGL renderer for a window replaces it with a new one,
    // and the first would otherwise flash up and go, under the same title.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }
}

Window::~Window() {
    if (!window_) return;
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::show() {
    if (window_) SDL_ShowWindow(window_);
}

Size Window::size() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace eng::sdl
