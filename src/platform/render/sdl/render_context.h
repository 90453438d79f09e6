// Lifetime of SDL textures: every texture the renderer makes lives in a slot that belongs to
// one SDL_Renderer's context. Slots hang on engine textures and labels (their back-end caches)
// and can outlive the renderer; a dead or invalidated context has already freed their pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_set>

namespace eng::sdl {

class RenderContext;

// One SDL texture with the drawing state last set on it, so state is only changed when it
// differs (the software blitter re-maps a surface on every modulation change).
struct TextureSlot {
    std::shared_ptr<RenderContext> context;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    bool hasAlpha = true;       // false: drawn with blending off when fully opaque
    bool target = false;        // a render target (its pixels exist only in this context)
    bool decodeFailed = false;  // already logged; shows the placeholder
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // Which pixels it holds: a number never given out before, taken anew whenever its pixels
    // change (a new texture adopted, a target drawn into), so two frames can tell whether a
    // copy of it would look the same.
    uint64_t pixels = 0;

    explicit TextureSlot(std::shared_ptr<RenderContext> ctx);
    ~TextureSlot();
    TextureSlot(const TextureSlot&) = delete;
    TextureSlot& operator=(const TextureSlot&) = delete;

    // Adopts texture (replacing the old one), reading its size and current state.
    void adopt(SDL_Texture* texture, bool hasAlpha);
    void release();
    bool usable() const;
    // Its pixels changed in place (a render target drawn into).
    void touch();
    void setColorMod(Uint8 r, Uint8 g, Uint8 b);
    void setAlphaMod(Uint8 a);
    void setBlendMode(SDL_BlendMode mode);
    // Takes the modulation from the texture, after SDL itself may have changed it.
    void readModulation();
};

// The SDL renderer and every slot with a texture of it.
class RenderContext {
  public:
    explicit RenderContext(SDL_Renderer* renderer) : renderer_(renderer) {}
    SDL_Renderer* renderer() const { return renderer_; }
    // Frees every slot's texture (the slots stay, empty) and, with forget, detaches the SDL
    // renderer for good: its owner is about to destroy it.
    void releaseAll(bool forget);
    void track(TextureSlot* s) { slots_.insert(s); }
    void untrack(TextureSlot* s) { slots_.erase(s); }
    bool owns(const void* p) const {
        return slots_.count(static_cast<TextureSlot*>(const_cast<void*>(p))) != 0;
    }

  private:
    SDL_Renderer* renderer_;
    std::unordered_set<TextureSlot*> slots_;
};

// The slot stored in a back-end cache pointer when it is one of ours for this context; null
// otherwise.
TextureSlot* slotIn(const std::shared_ptr<void>& cache, const RenderContext* context);

}  // namespace eng::sdl
