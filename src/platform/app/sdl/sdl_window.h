// The desktop window: portrait, the design size scaled down to fit the screen, resizable (the
// engine stretches the design area to any size with exact fit).
#pragma once

#include <string>

#include "platform/core/types.h"

struct SDL_Window;

namespace eng::sdl {

class Window {
  public:
    // Opens a window, hidden; size {0, 0} picks the design size scaled down to fit the usable
    // screen. isOpen() is false when it could not; then noDisplay() tells whether that was for want
    // of a display, and error() says why (empty when no display was named at all).
    Window(const std::string& title, Size design, Size size);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool isOpen() const { return window_ != nullptr; }
    bool noDisplay() const { return noDisplay_; }
    const std::string& error() const { return error_; }
    SDL_Window* handle() const { return window_; }
    // Shows the window, once its renderer is made (see the constructor).
    void show();
    // Client area in window coordinates (the space mouse and touch events use).
    Size size() const;

  private:
    SDL_Window* window_ = nullptr;
    std::string error_;
    bool noDisplay_ = false;
};

}  // namespace eng::sdl
