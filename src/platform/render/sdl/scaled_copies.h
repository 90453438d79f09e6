// Scaled copies made once: the image of a texture part scaled to a size, as SDL's software
// renderer would scale it, kept while frames still draw it. Drawing it unscaled then costs a
// plain copy, and a clip rectangle cuts it without changing a pixel.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "platform/render/sdl/frame_commands.h"
#include "platform/render/sdl/render_context.h"

namespace eng::sdl {

class ScaledCopies {
  public:
    explicit ScaledCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledCopies() { clear(); }
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The command's source scaled to its destination's size (made now when not kept yet, on
    // the renderer's current target's behalf); null when SDL cannot make it.
    SDL_Texture* image(const DrawCommand& c);
    // After a frame: keeps the images the frame's commands use, lets go of the others.
    void keepOnly(const FrameCommands& frame);
    // Lets go of every image (the renderer's textures are about to go).
    void clear();

  private:
    struct Image {
        uint64_t pixels;
        SDL_Rect src;
        int w, h;
        SDL_Texture* texture;
        bool used;
    };
    static uint64_t keyOf(const DrawCommand& c);
    Image* find(const DrawCommand& c);

    SDL_Renderer* renderer_;
    std::unordered_multimap<uint64_t, Image> images_;
};

}  // namespace eng::sdl
