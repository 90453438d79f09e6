// Texture slots and their context: SDL textures are freed exactly once, by whichever goes
// first, the slot or the context.
#include "platform/render/sdl/render_context.h"

#include <atomic>

namespace eng::sdl {

namespace {
std::atomic<uint64_t> g_nextPixels{1};
}

TextureSlot::TextureSlot(std::shared_ptr<RenderContext> ctx) : context(std::move(ctx)) {
    if (context) context->track(this);
}

TextureSlot::~TextureSlot() {
    release();
    if (context) context->untrack(this);
}

void TextureSlot::adopt(SDL_Texture* tex, bool alpha) {
    release();
    touch();
    texture = tex;
    hasAlpha = alpha;
    if (!texture) return;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    readModulation();
    SDL_GetTextureBlendMode(texture, &blend);
}

void TextureSlot::release() {
    if (texture && context && context->renderer()) SDL_DestroyTexture(texture);
    texture = nullptr;
}

void TextureSlot::touch() {
    pixels = g_nextPixels.fetch_add(1, std::memory_order_relaxed);
}

bool TextureSlot::usable() const {
    return texture && context && context->renderer();
}

void TextureSlot::setColorMod(Uint8 nr, Uint8 ng, Uint8 nb) {
    if (nr == r && ng == g && nb == b) return;
    SDL_SetTextureColorMod(texture, nr, ng, nb);
    r = nr, g = ng, b = nb;
}

void TextureSlot::setAlphaMod(Uint8 na) {
    if (na == a) return;
    SDL_SetTextureAlphaMod(texture, na);
    a = na;
}

void TextureSlot::readModulation() {
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
}

void TextureSlot::setBlendMode(SDL_BlendMode mode) {
    if (mode == blend) return;
    SDL_SetTextureBlendMode(texture, mode);
    blend = mode;
}

void RenderContext::releaseAll(bool forget) {
    for (TextureSlot* s : slots_) s->release();  // release() leaves the set alone
    if (forget) renderer_ = nullptr;
}

TextureSlot* slotIn(const std::shared_ptr<void>& cache, const RenderContext* context) {
    // Only pointers the context handed out are looked at, so a cache filled by another
    // renderer is simply not ours.
    if (!cache || !context || !context->owns(cache.get())) return nullptr;
    return static_cast<TextureSlot*>(cache.get());
}

}  // namespace eng::sdl
