// How the window is drawn: the cheapest way that holds 60 frames a second where the game runs.
// A real GPU draws the whole frame when anything changed; where OpenGL itself runs on the CPU
// (Mesa's llvmpipe under a virtual X server, say) or is missing, SDL's software renderer draws
// only what changed into a picture of the design size, and the window's own surface (XShm on
// X11, no OpenGL) shows the parts that changed.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/sdl/image_loader.h"

namespace eng::sdl {

struct WindowDrawing {
    SDL_Renderer* renderer = nullptr;
    // The software renderer's picture, shown through WindowSurface; null with a GPU renderer.
    SurfacePtr canvas;
    // What was chosen and why (one log line), or why nothing could be made.
    std::string why;
};

// SDL_RENDER_DRIVER, when set, has the last word.
WindowDrawing chooseWindowDrawing(SDL_Window* window);

// True for OpenGL implementations that draw on the CPU.
bool drawsOnTheCpu(const std::string& glRenderer);

// Notes when the window was uncovered, shown again or resized: what it showed may be gone,
// and the next frame must show everything even when nothing changed.
class WindowWatch {
  public:
    explicit WindowWatch(SDL_Window* window);
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;
    // True once after each such event.
    bool takeUncovered();

  private:
    static int watch(void* self, SDL_Event* event);
    Uint32 windowId_;
    bool uncovered_ = false;
};

// Shows parts of a canvas in the window: copied where the window has the canvas's size,
// stretched (nearest pixel, the same source pixel for a window pixel whichever part is shown)
// where it has not.
class WindowSurface {
  public:
    explicit WindowSurface(SDL_Window* window) : window_(window) {}

    // Shows the canvas's rectangles (canvas pixels); the whole canvas when asked, or when the
    // window's surface is new (first use, resized).
    void present(SDL_Surface* canvas, const std::vector<SDL_Rect>& rects, bool whole);

  private:
    void copy(SDL_Surface* canvas, SDL_Surface* window, const SDL_Rect& r);

    SDL_Window* window_;
    int width_ = 0, height_ = 0;       // the window surface's size at the last present
    std::vector<int> columns_, rows_;  // window pixel -> canvas pixel, when stretched
    std::vector<Uint32> row_;          // one stretched row, before conversion
    std::vector<SDL_Rect> shown_;
};

}  // namespace eng::sdl
