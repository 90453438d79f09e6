// The SDL2 renderer. Node rectangles go through SDL_RenderCopy(Ex) whenever their transform is
// a rotated, scaled or mirrored rectangle (SDL's fast path, also in software); only skewed ones
// (a turned child of a squeezed parent) take the triangle path. Texture state is set only when
// it changes, opaque images are copied with blending off, and off-screen quads are skipped.
#include "platform/render/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/label.h"
#include "platform/engine.h"
#include "platform/render/sdl/image_loader.h"
#include "platform/render/sdl/mesh_geometry.h"
#include "platform/render/sdl/quad_placement.h"
#include "platform/render/sdl/render_log.h"
#include "platform/render/sdl/texture_store.h"

namespace eng::sdl {

namespace {

// A copy whose temporary images (copyTemporaryPixels) would take more than this many outputs'
// worth of pixels goes through triangles clipped to the output instead, which need none: no
// frame then takes more than a few times the output's own memory, whatever an image's shape.
constexpr double kMaxCopyTemporaryOutputs = 2.0;

Size designSize() {
    const Size s = Director::currentDesignSize();
    return s.width > 0 && s.height > 0 ? s : Director::kDefaultDesignSize;
}

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_BlendMode sdlBlend(BlendMode mode, bool opaque) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Normal:
            break;
    }
    return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

struct Corners {
    float minX, minY, maxX, maxY;
};

Corners boundsOf(const QuadPlacement& q) {
    Corners b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const Vec2& p : q.corners) {
        b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

struct SrcRect {
    float x, y, w, h;  // texture pixels, origin top left
};

class SdlRenderer final : public Renderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SurfacePtr surface, bool drawFrames, bool present)
        : renderer_(renderer),
          surface_(std::move(surface)),
          drawFrames_(drawFrames),
          present_(present),
          software_(isSoftware(renderer)) {
        // Filtering costs the software blitter about ten times per copy; GPUs do it for free.
        store_.emplace(renderer_, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }

    ~SdlRenderer() override {
        // The store frees its textures first: SDL_DestroyRenderer would free them too.
        store_.reset();
        SDL_DestroyRenderer(renderer_);
    }

    void beginFrame() override {
        drawing_ = false;
        if (!drawFrames_) return;
        SDL_SetRenderTarget(renderer_, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        setPass(Rect(0, 0, designSize().width, designSize().height), w, h);
        // Cleared with the first thing drawn, unless that covers the output anyway.
        clearPending_ = true;
        drawing_ = true;
    }

    void endFrame() override {
        if (!drawing_) return;
        clearIfPending();
        drawing_ = false;
        if (present_)
            SDL_RenderPresent(renderer_);
        else
            SDL_RenderFlush(renderer_);
    }

    bool isDrawing() const override { return drawing_; }

    SDL_Renderer* sdl() const { return renderer_; }

    void drawTexture(const Texture& tex, const Rect& src, const Rect& dst,
                     const DrawParams& params) override {
        // Fully transparent: nothing to see, whatever the blend.
        if (!drawing_ || params.opacity == 0) return;
        TextureSlot* slot = store_->image(tex);
        if (!slot) return;
        // Texture units may differ from the decoded pixels (a placeholder capped in size).
        const float kx = tex.size.width > 0 ? slot->width / tex.size.width : 1.f;
        const float ky = tex.size.height > 0 ? slot->height / tex.size.height : 1.f;
        const float texH = tex.size.height > 0 ? tex.size.height : static_cast<float>(slot->height);
        SrcRect px{src.origin.x * kx, (texH - src.maxY()) * ky, src.size.width * kx,
                   src.size.height * ky};
        drawSlot(*slot, px, dst, params);
    }

    // Meshes: one SDL_RenderGeometry call for the whole mesh, its colour on the vertices.
    void drawTriangles(const Texture& tex, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount,
                       const DrawParams& params) override {
        if (!drawing_ || vertexCount == 0 || indexCount < 3 || params.opacity == 0) return;
        TextureSlot* slot = store_->image(tex);
        if (!slot) return;
        clearIfPending();
        MeshTarget target;
        target.toPixels = pass_.view.concat(params.toWorld);
        target.width = pass_.width, target.height = pass_.height;
        target.texWidth = tex.size.width > 0 ? tex.size.width : static_cast<float>(slot->width);
        target.texHeight = tex.size.height > 0 ? tex.size.height : static_cast<float>(slot->height);
        target.color = {params.tint.r, params.tint.g, params.tint.b, params.opacity};
        target.tile = safeTriangleTile(std::max(slot->width, slot->height));
        target.splitPairs = software_;
        buildMeshGeometry(target, vertices, vertexCount, indices, indexCount, mesh_);
        if (mesh_.indexCount == 0) return;
        slot->setColorMod(255, 255, 255);
        slot->setAlphaMod(255);
        slot->setBlendMode(sdlBlend(params.blend, false));
        const SDL_Vertex* v = mesh_.vertices.data();
        constexpr int stride = sizeof(SDL_Vertex);
        SDL_RenderGeometryRaw(renderer_, slot->texture, &v->position.x, stride, &v->color, stride,
                              &v->tex_coord.x, stride, static_cast<int>(mesh_.vertexCount),
                              mesh_.indexData, static_cast<int>(mesh_.indexCount), mesh_.indexSize);
        // An upright pair of triangles goes through SDL's copy, which sets the modulation.
        slot->readModulation();
    }

    void drawLabel(Label& label, const DrawParams& params) override {
        if (!drawing_ || label.getShownString().empty() || params.opacity == 0) return;
        TextureSlot* slot = store_->text(label);
        if (!slot || !slot->usable()) return;
        const Size box = label.getContentSize();
        const float w = static_cast<float>(slot->width), h = static_cast<float>(slot->height);
        // Centred on the measured box: a fallback measurer's estimate must not stretch it.
        Rect dst((box.width - w) * 0.5f, (box.height - h) * 0.5f, w, h);
        DrawParams p = params;
        if (label.getOutlineWidth() > 0.f) p.tint = kWhite;  // drawn in its own colours
        drawSlot(*slot, SrcRect{0, 0, w, h}, dst, p);
    }

    bool coversOutput(const Texture& tex, const Rect& dst, const DrawParams& params) override {
        if (!drawing_ || params.opacity != 255 || params.blend != BlendMode::Normal) return false;
        TextureSlot* slot = store_->image(tex);
        if (!slot || slot->hasAlpha) return false;
        const QuadPlacement q =
            placeQuad(pass_.view.concat(params.toWorld), dst, params.flipX, params.flipY);
        if (q.empty || !q.rectangular || q.angle != 0.0) return false;
        const Corners b = boundsOf(q);
        return b.minX <= 0 && b.minY <= 0 && b.maxX >= pass_.width && b.maxY >= pass_.height;
    }

    void fillScreen(Color3B c, uint8_t alpha) override {
        if (!drawing_ || alpha == 0) return;
        clearIfPending();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, alpha);
        SDL_RenderFillRect(renderer_, nullptr);
    }

    void invalidate() override { store_->invalidate(); }

    bool canDrawOffscreen() const override { return SDL_RenderTargetSupported(renderer_); }

    bool clearTexture(Texture& target, Color4F c) override {
        TextureSlot* slot = store_->target(target);
        if (!slot) return false;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, slot->texture);
        SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
        return true;
    }

    bool drawToTexture(Texture& target, Node& root, const AffineTransform& parentToWorld,
                       const Rect& view) override {
        TextureSlot* slot = store_->target(target);
        if (!slot) return false;
        // Game code may ask for this at any time, even between a frame's begin and end.
        clearIfPending();
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        const Pass saved = pass_;
        const bool wasDrawing = drawing_;
        if (SDL_SetRenderTarget(renderer_, slot->texture) != 0) {
            logRenderLine(std::string("Cannot draw off screen: ") + SDL_GetError());
            return false;
        }
        setPass(view, slot->width, slot->height);
        drawing_ = true;
        visitTree(root, *this, parentToWorld);
        drawing_ = wasDrawing;
        pass_ = saved;
        SDL_SetRenderTarget(renderer_, previous);
        return true;
    }

    bool saveTextureAsPng(Texture& target, const std::string& path) override {
        TextureSlot* slot = store_->existingTarget(target);
        if (!slot) {
            logRenderLine("Cannot save " + path + ": nothing was drawn into it");
            return false;
        }
        SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, slot->width, slot->height, 32,
                                                         SDL_PIXELFORMAT_ARGB8888));
        int read = -1;
        if (pixels) {
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, slot->texture);
            read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                        pixels->pixels, pixels->pitch);
            SDL_SetRenderTarget(renderer_, previous);
        }
        std::vector<std::string> notes;
        const std::string error = read == 0 ? savePng(pixels.get(), path, notes) : SDL_GetError();
        for (const std::string& note : notes) logRenderLine("Saving " + path + ": " + note);
        if (!error.empty()) logRenderLine("Cannot save " + path + ": " + error);
        return error.empty();
    }

  private:
    // Output of the current pass: the window (or surface) for frames, a target off screen.
    struct Pass {
        AffineTransform view;  // world -> output pixels
        float width = 0, height = 0;
    };

    void setPass(const Rect& view, int w, int h) {
        pass_.view = viewTransform(view, static_cast<float>(w), static_cast<float>(h));
        pass_.width = static_cast<float>(w);
        pass_.height = static_cast<float>(h);
    }

    void drawSlot(TextureSlot& slot, const SrcRect& src, const Rect& dst,
                  const DrawParams& params) {
        if (src.w <= 0 || src.h <= 0) return;
        const AffineTransform toPixels = pass_.view.concat(params.toWorld);
        const QuadPlacement q = placeQuad(toPixels, dst, params.flipX, params.flipY);
        if (q.empty || offScreen(q)) return;
        if (clearPending_) {
            // An opaque picture over the whole output hides the clear: it is not done.
            const Corners b = boundsOf(q);
            const bool covers = !slot.hasAlpha && params.opacity == 255 &&
                                params.blend == BlendMode::Normal && q.rectangular &&
                                q.angle == 0.0 && b.minX <= 0 && b.minY <= 0 &&
                                b.maxX >= pass_.width && b.maxY >= pass_.height;
            if (covers)
                clearPending_ = false;
            else
                clearIfPending();
        }

        slot.setBlendMode(sdlBlend(params.blend, !slot.hasAlpha && params.opacity == 255));
        const bool plain = q.angle == 0.0 && !q.flipH && !q.flipV;
        if (q.rectangular && copyTemporaryPixels(q, src.w, src.h, pass_.width, pass_.height) <=
                                 kMaxCopyTemporaryOutputs * pass_.width * pass_.height) {
            slot.setColorMod(params.tint.r, params.tint.g, params.tint.b);
            slot.setAlphaMod(params.opacity);
            SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                       std::max(1, static_cast<int>(std::lround(src.w))),
                       std::max(1, static_cast<int>(std::lround(src.h)))};
            SDL_FRect d{q.centerX - q.width * 0.5f, q.centerY - q.height * 0.5f, q.width, q.height};
            if (plain) {
                SDL_RenderCopyF(renderer_, slot.texture, &s, &d);
            } else {
                const int flip =
                    (q.flipH ? SDL_FLIP_HORIZONTAL : 0) | (q.flipV ? SDL_FLIP_VERTICAL : 0);
                SDL_RenderCopyExF(renderer_, slot.texture, &s, &d, q.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            }
            return;
        }
        drawTriangles(slot, src, q, params);
    }

    void clearIfPending() {
        if (!clearPending_) return;
        clearPending_ = false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    // Skewed or huge quads: triangles with the colour on the vertices, clipped to the output
    // first (the software rasteriser loses its way with far-away corners). The texture's own
    // modulation is set to neutral so that no back-end applies the colour twice.
    void drawTriangles(TextureSlot& slot, const SrcRect& src, const QuadPlacement& q,
                       const DrawParams& params) {
        slot.setColorMod(255, 255, 255);
        slot.setAlphaMod(255);
        const float tw = static_cast<float>(slot.width), th = static_cast<float>(slot.height);
        float u0 = src.x / tw, u1 = (src.x + src.w) / tw;
        float vTop = src.y / th, vBottom = (src.y + src.h) / th;
        if (params.flipX) std::swap(u0, u1);
        if (params.flipY) std::swap(vTop, vBottom);
        const std::array<TexturedPoint, 4> quad{{{q.corners[0], {u0, vBottom}},
                                                 {q.corners[1], {u1, vBottom}},
                                                 {q.corners[2], {u1, vTop}},
                                                 {q.corners[3], {u0, vTop}}}};
        const SDL_Color c{params.tint.r, params.tint.g, params.tint.b, params.opacity};
        vertices_.clear();
        indices_.clear();
        // Large triangles of a large texture overflow the software filler (see
        // safeTriangleTile): the visible part then goes in square pieces small enough.
        const float tile = safeTriangleTile(std::max(slot.width, slot.height));
        const Rect all(0, 0, pass_.width, pass_.height);
        const Rect box = visibleBox(q);
        // SDL's software path also copies two triangles that share an edge and make an upright
        // rectangle as one rectangle of the texture: right only when the image is upright too.
        const bool upright = q.corners[1].y == q.corners[0].y && q.corners[3].x == q.corners[0].x;
        if (box.size.width <= tile && box.size.height <= tile) {
            addPolygon(clipQuadToRect(quad, all), c, upright);
        } else {
            for (float y = std::floor(box.minY() / tile) * tile; y < box.maxY(); y += tile)
                for (float x = std::floor(box.minX() / tile) * tile; x < box.maxX(); x += tile)
                    addPolygon(clipQuadToRect(quad, Rect(x, y, std::min(tile, all.maxX() - x),
                                                         std::min(tile, all.maxY() - y))),
                               c, upright);
        }
        if (indices_.empty()) return;
        SDL_RenderGeometry(renderer_, slot.texture, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        // SDL's software path copies an upright pair of triangles as a rectangle, setting the
        // texture's modulation to the vertex colour on the way.
        slot.readModulation();
    }

    // A fan over the polygon's corners; its triangles share their corners only when asked
    // (otherwise each gets copies, which SDL never takes for a rectangle).
    void addPolygon(const TexturedPolygon& poly, SDL_Color c, bool shareCorners) {
        if (poly.count < 3) return;
        const auto add = [&](int i) {
            const TexturedPoint& p = poly.points[i];
            vertices_.push_back({{p.pos.x, p.pos.y}, c, {p.uv.x, p.uv.y}});
            return static_cast<int>(vertices_.size()) - 1;
        };
        if (shareCorners) {
            const int first = static_cast<int>(vertices_.size());
            for (int i = 0; i < poly.count; ++i) add(i);
            for (int i = 1; i + 1 < poly.count; ++i)
                indices_.insert(indices_.end(), {first, first + i, first + i + 1});
            return;
        }
        for (int i = 1; i + 1 < poly.count; ++i) {
            const int a = add(0), b = add(i), d = add(i + 1);
            indices_.insert(indices_.end(), {a, b, d});
        }
    }

    // The quad's bounding box cut to the output (empty when it is off the output).
    Rect visibleBox(const QuadPlacement& q) const {
        const Corners b = boundsOf(q);
        const float minX = std::max(b.minX, 0.f), minY = std::max(b.minY, 0.f);
        const float maxX = std::min(b.maxX, pass_.width), maxY = std::min(b.maxY, pass_.height);
        return Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
    }

    bool offScreen(const QuadPlacement& q) const {
        const Corners b = boundsOf(q);
        return b.maxX < 0 || b.maxY < 0 || b.minX > pass_.width || b.minY > pass_.height;
    }

    SDL_Renderer* renderer_;
    SurfacePtr surface_;  // the software renderer's output (freed after the renderer)
    std::optional<TextureStore> store_;
    bool drawFrames_, present_;
    bool software_;
    bool drawing_ = false;
    bool clearPending_ = false;  // the frame's clear, not done yet
    Pass pass_;
    MeshGeometry mesh_;                 // reused by every mesh drawn
    std::vector<SDL_Vertex> vertices_;  // the triangle path's, kept to spare allocations
    std::vector<int> indices_;
};

}  // namespace

std::unique_ptr<Renderer> makeSoftwareRenderer(Size pixels, bool drawFrames) {
    const int w = pixels.width >= 1 ? static_cast<int>(std::lround(pixels.width)) : 768;
    const int h = pixels.height >= 1 ? static_cast<int>(std::lround(pixels.height)) : 1024;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
    if (!r) {
        logRenderLine(std::string("Cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, std::move(surface), drawFrames, false);
}

std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window) {
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        logRenderLine(std::string("Cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, nullptr, true, true);
}

SDL_Renderer* sdlRendererOf(Renderer& renderer) {
    auto* ours = dynamic_cast<SdlRenderer*>(&renderer);
    return ours ? ours->sdl() : nullptr;
}

}  // namespace eng::sdl
