// Texture provisioning for the SDL renderer. Each object's back-end cache holds a slot of
// this store's context; a slot of another context (another renderer) is replaced.
#include "platform/render/sdl/texture_store.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/render/sdl/image_loader.h"
#include "platform/render/sdl/outlined_text.h"
#include "platform/render/sdl/render_log.h"

namespace eng::sdl {

namespace {

constexpr int kMaxTargetSide = 8192;

std::string imagePath(const std::string& name) {
    // Absolute names are files the game wrote itself (snapshots in the writable folder).
    if (!name.empty() && name[0] == '/') return name;
    if (Engine* e = Engine::currentOrNull()) return e->assetPath(name);
    return name;
}

}  // namespace

TextureStore::TextureStore(SDL_Renderer* renderer, SDL_ScaleMode scaleMode)
    : renderer_(renderer),
      scaleMode_(scaleMode),
      context_(std::make_shared<RenderContext>(renderer)),
      fonts_(FontLibrary::shared()) {}

TextureStore::~TextureStore() {
    context_->releaseAll(true);
}

TextureSlot* TextureStore::existingTarget(const Texture& tex) const {
    TextureSlot* slot = slotIn(tex.backend, context_.get());
    return slot && slot->target && slot->usable() ? slot : nullptr;
}

TextureSlot* TextureStore::image(const Texture& tex) {
    // The back-end pointer is this renderer's cache, not part of the texture's value.
    std::shared_ptr<void>& cache = const_cast<Texture&>(tex).backend;
    TextureSlot* slot = slotIn(cache, context_.get());
    if (slot && slot->usable()) return slot;
    if (slot && slot->target) return nullptr;  // its pixels went with the old surface
    if (!slot) {
        // Nameless textures are render targets of another renderer: nothing to load.
        if (tex.name.empty()) return nullptr;
        auto fresh = newSlot();
        slot = fresh.get();
        cache = fresh;
    }
    if (!tex.missing && !slot->decodeFailed) {
        // Bytes held in memory come from emitter files, whose editor writes TIFF.
        DecodedImage img = tex.encoded ? decodeImage(*tex.encoded, ImageKinds::PngOrTiff)
                                       : loadImage(imagePath(tex.name));
        if (img.surface && tex.premultiplied) unpremultiply(img.surface.get());
        if (img.surface) {
            slot->adopt(SDL_CreateTextureFromSurface(renderer_, img.surface.get()), img.hasAlpha);
        } else {
            slot->decodeFailed = true;
            logRenderLine("Cannot decode image " + tex.name + ": " + img.error);
        }
    }
    if (!slot->texture) {
        SurfacePtr box = makePlaceholder(tex.size, tex.name, fonts_.get());
        if (box) slot->adopt(SDL_CreateTextureFromSurface(renderer_, box.get()), false);
    }
    if (!slot->texture) return nullptr;
    SDL_SetTextureScaleMode(slot->texture, scaleMode_);
    return slot;
}

TextureSlot* TextureStore::text(Label& label) {
    const std::string& shown = label.getShownString();
    const int edge = static_cast<int>(std::lround(label.getOutlineWidth()));
    std::string key = label.getFontName() + '\x1f' +
                      std::to_string(std::lround(label.getFontSize())) + '\x1f' + shown;
    if (edge > 0) {
        // Edged text is drawn in its own colours, so they are part of what it looks like.
        const Color3B f = label.getColor(), o = label.getOutlineColor();
        for (int v : {edge, int(f.r), int(f.g), int(f.b), int(o.r), int(o.g), int(o.b)})
            key += '\x1f' + std::to_string(v);
    }
    TextureSlot* slot = slotIn(label.renderCache, context_.get());
    if (slot && label.renderCacheKey == key && (slot->usable() || slot->decodeFailed)) return slot;
    if (!slot) {
        auto fresh = newSlot();
        slot = fresh.get();
        label.renderCache = fresh;
    }
    slot->release();
    slot->decodeFailed = false;
    label.renderCacheKey = key;
    TTF_Font* font = fonts_->font(label.getFontName(), label.getFontSize(), shown);
    SDL_Surface* text = nullptr;
    if (font && edge > 0) {
        const Color3B f = label.getColor(), o = label.getOutlineColor();
        text = renderOutlinedText(font, shown, SDL_Color{f.r, f.g, f.b, 255},
                                  SDL_Color{o.r, o.g, o.b, 255}, edge);
    } else if (font) {
        // White text, coloured by modulation: a colour change needs no new texture.
        text =
            TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    }
    if (!text) {
        slot->decodeFailed = true;  // text without visible glyphs, or no font: not retried
        return slot;
    }
    SurfacePtr owned(text);
    slot->adopt(SDL_CreateTextureFromSurface(renderer_, owned.get()), true);
    if (slot->texture) SDL_SetTextureScaleMode(slot->texture, scaleMode_);
    return slot;
}

TextureSlot* TextureStore::target(Texture& target) {
    TextureSlot* slot = slotIn(target.backend, context_.get());
    if (slot && slot->usable()) return slot;
    if (!slot) {
        auto fresh = newSlot();
        slot = fresh.get();
        target.backend = fresh;
    }
    slot->target = true;
    const auto side = [](float v) {
        return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxTargetSide);
    };
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                          side(target.size.width), side(target.size.height));
    if (!tex) {
        logRenderLine(std::string("Cannot make an off-screen image: ") + SDL_GetError());
        return nullptr;
    }
    slot->adopt(tex, true);
    slot->setBlendMode(SDL_BLENDMODE_BLEND);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, tex);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    return slot;
}

}  // namespace eng::sdl
