// The SDL2 drawing back-end, made by one of two factories: a window renderer (accelerated when
// the system has it) and a software renderer on an off-screen ARGB surface (headless runs,
// screenshots, benchmarks). Both draw with the same code, so a screenshot shows what the
// window shows.
#pragma once

#include <memory>

#include "platform/render/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace eng::sdl {

// How much of each frame is drawn: all of it, or only the parts where it differs from the
// frame before (the same pixels either way).
enum class Redraw { Everything, WhatChanged };

// Draws into an off-screen surface of size pixels (768 x 1024 if empty). With drawFrames
// false, as headless runs want, frames cost nothing: only render targets and screenshots
// are drawn.
std::unique_ptr<Renderer> makeSoftwareRenderer(Size pixels = {768, 1024}, bool drawFrames = false,
                                               Redraw redraw = Redraw::WhatChanged);

// Draws the window's frames, the cheapest way where it runs (window_surface.h; one log line
// says which), presenting nothing for a frame like the last. Null (with a log line) when SDL
// cannot make any renderer for it.
std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window);

// The SDL renderer behind one made here (null for any other renderer), for benchmarks that
// time plain SDL calls on the very output the engine draws to.
SDL_Renderer* sdlRendererOf(Renderer& renderer);
// The surface a software renderer made here draws its frames on (null for others).
SDL_Surface* frameSurfaceOf(Renderer& renderer);
// What the last frame drew of a renderer made here: how many rectangles it redrew and how
// many pixels they hold (the whole output when it was drawn whole; none for a frame like the
// one before).
struct FrameRedraw {
    size_t rects = 0;
    long pixels = 0;
};
FrameRedraw lastRedrawOf(Renderer& renderer);
// Switches a renderer made here between drawing every frame whole and only what changed.
void setRedraw(Renderer& renderer, Redraw redraw);
// Draws the tree rooted at root as a frame (the design space over the output) into the
// surface of an off-screen software renderer made here, redrawing only what changed since a
// frame was last drawn there, and returns that surface; null when the renderer has none of
// that size, or is in the middle of a frame.
SDL_Surface* drawFrameNow(Renderer& renderer, Node& root, Size pixels);

}  // namespace eng::sdl
