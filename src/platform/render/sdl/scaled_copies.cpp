// The scaling step is SDL's own (a copy with blending and modulation off, inside the target,
// so it goes through SDL's nearest-pixel stretch), as SDL_render_sw.c does for a scaled copy
// reaching past its output; the caller copies the result with the command's blend and colour.
#include "platform/render/sdl/scaled_copies.h"

#include <cstring>

namespace eng::sdl {

uint64_t ScaledCopies::keyOf(const DrawCommand& c) {
    uint64_t h = c.pixels * 0x9e3779b97f4a7c15ULL;
    for (int v :
         {c.src.x, c.src.y, c.src.w, c.src.h, static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)})
        h = (h ^ static_cast<uint32_t>(v)) * 0xff51afd7ed558ccdULL;
    return h;
}

ScaledCopies::Image* ScaledCopies::find(const DrawCommand& c) {
    const int w = static_cast<int>(c.dst.w), h = static_cast<int>(c.dst.h);
    auto [from, to] = images_.equal_range(keyOf(c));
    for (auto it = from; it != to; ++it) {
        Image& i = it->second;
        if (i.pixels == c.pixels && std::memcmp(&i.src, &c.src, sizeof i.src) == 0 && i.w == w &&
            i.h == h)
            return &i;
    }
    return nullptr;
}

SDL_Texture* ScaledCopies::image(const DrawCommand& c) {
    if (Image* i = find(c)) {
        i->used = true;
        return i->texture;
    }
    const int w = static_cast<int>(c.dst.w), h = static_cast<int>(c.dst.h);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    TextureSlot& slot = *c.slot;
    slot.setBlendMode(SDL_BLENDMODE_NONE);
    slot.setColorMod(255, 255, 255);
    slot.setAlphaMod(255);
    const SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(renderer_, slot.texture, &c.src, &all);
    SDL_SetRenderTarget(renderer_, previous);
    images_.emplace(keyOf(c), Image{c.pixels, c.src, w, h, t, true});
    return t;
}

void ScaledCopies::keepOnly(const FrameCommands& frame) {
    for (size_t i = 0; i < frame.size(); ++i)
        if (frame[i].twoStep)
            if (Image* im = find(frame[i])) im->used = true;
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = images_.erase(it);
    }
}

void ScaledCopies::clear() {
    for (auto& [key, image] : images_) SDL_DestroyTexture(image.texture);
    images_.clear();
}

}  // namespace eng::sdl
