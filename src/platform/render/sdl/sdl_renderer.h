// The SDL2 drawing back-end, made by one of two factories: a window renderer (accelerated when
// the system has it) and a software renderer on an off-screen ARGB surface (headless runs,
// screenshots, benchmarks). Both draw with the same code, so a screenshot shows what the
// window shows.
#pragma once

#include <memory>

#include "platform/render/renderer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace eng::sdl {

// Draws into an off-screen surface of size pixels (768 x 1024 if empty). With drawFrames
// false, as headless runs want, frames cost nothing: only render targets and screenshots
// are drawn.
std::unique_ptr<Renderer> makeSoftwareRenderer(Size pixels = {768, 1024}, bool drawFrames = false);

// Draws every frame into the window and presents it. Null (with a log line) when SDL cannot
// make any renderer for it.
std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window);

// The SDL renderer behind one made here (null for any other renderer), for benchmarks that
// time plain SDL calls on the very output the engine draws to.
SDL_Renderer* sdlRendererOf(Renderer& renderer);

}  // namespace eng::sdl
