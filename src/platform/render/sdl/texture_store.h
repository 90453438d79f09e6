// The SDL textures behind engine textures, labels and render targets, made on first draw and
// kept in the back-end caches those objects carry: decoded images (or their placeholders),
// rendered text, and drawing targets.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/core/label.h"
#include "platform/core/texture.h"
#include "platform/render/sdl/font_library.h"
#include "platform/render/sdl/render_context.h"

namespace eng::sdl {

class TextureStore {
  public:
    TextureStore(SDL_Renderer* renderer, SDL_ScaleMode scaleMode);
    // Frees every texture; SDL_DestroyRenderer may follow.
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // The texture's pixels: the decoded image, or a placeholder when it is missing or cannot be
    // decoded (one log line). Null for a render target whose pixels are gone or belong to
    // another renderer.
    TextureSlot* image(const Texture& tex);
    // The label's text as shown, white (coloured when drawn), or in its own colours when it has
    // an outline; null or empty when it shows nothing.
    TextureSlot* text(Label& label);
    // A drawing target of the texture's size, transparent when new. Null (logged) if SDL
    // cannot make one.
    TextureSlot* target(Texture& tex);
    // The target slot already made for the texture, if any.
    TextureSlot* existingTarget(const Texture& tex) const;
    // The surface was re-created: every texture is made again on its next use.
    void invalidate() { context_->releaseAll(false); }

  private:
    std::shared_ptr<TextureSlot> newSlot() { return std::make_shared<TextureSlot>(context_); }

    SDL_Renderer* renderer_;
    SDL_ScaleMode scaleMode_;
    std::shared_ptr<RenderContext> context_;
    std::shared_ptr<FontLibrary> fonts_;
};

}  // namespace eng::sdl
