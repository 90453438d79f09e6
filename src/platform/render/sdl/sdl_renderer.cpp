// The SDL2 renderer. A frame's draws are recorded as SDL calls (command_builder.h) and made at
// its end: every one of them, or, on an output that keeps its pixels, only those that meet
// the parts where this frame's calls differ from the last one's, each part cleared and drawn
// again under a clip rectangle. A frame like the last one draws and presents nothing.
// Off-screen passes (render targets) draw every call.
#include "platform/render/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/label.h"
#include "platform/engine.h"
#include "platform/render/sdl/command_builder.h"
#include "platform/render/sdl/frame_commands.h"
#include "platform/render/sdl/image_loader.h"
#include "platform/render/sdl/render_log.h"
#include "platform/render/sdl/scaled_copies.h"
#include "platform/render/sdl/texture_store.h"
#include "platform/render/sdl/window_surface.h"

namespace eng::sdl {

namespace {

Size designSize() {
    const Size s = Director::currentDesignSize();
    return s.width > 0 && s.height > 0 ? s : Director::kDefaultDesignSize;
}

// Scaled copies of at least this many pixels are drawn in two steps on software renderers (so
// a part of the output is redrawn without redrawing all of them); smaller ones are drawn whole
// whenever a changed part meets them.
constexpr long kTwoStepPixels = 64 * 64;

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// How a drawn frame reaches the screen.
enum class Present {
    None,           // an off-screen surface: it stays there
    Renderer,       // SDL_RenderPresent (the window's own renderer)
    WindowSurface,  // copied onto the window's surface, only the parts that changed
};

struct Setup {
    SDL_Renderer* renderer = nullptr;
    SurfacePtr surface;  // the software renderer's output, when it is ours
    bool drawFrames = true;
    Redraw redraw = Redraw::WhatChanged;
    Present present = Present::None;
    SDL_Window* window = nullptr;
};

class SdlRenderer final : public Renderer {
  public:
    explicit SdlRenderer(Setup setup)
        : renderer_(setup.renderer),
          surface_(std::move(setup.surface)),
          drawFrames_(setup.drawFrames),
          redraw_(setup.redraw),
          present_(setup.present),
          software_(isSoftware(renderer_)) {
        // Filtering costs the software blitter about ten times per copy; GPUs do it for free.
        store_.emplace(renderer_, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (software_) {
            scaled_.emplace(renderer_);
            frame_.twoStepPixels = shown_.twoStepPixels = kTwoStepPixels;
            frame_.wholePixels = shown_.wholePixels = true;
        }
        if (present_ == Present::WindowSurface) windowSurface_.emplace(setup.window);
        if (setup.window) watch_.emplace(setup.window);
    }

    ~SdlRenderer() override {
        // The store frees its textures first: SDL_DestroyRenderer would free them too.
        scaled_.reset();
        store_.reset();
        SDL_DestroyRenderer(renderer_);
    }

    void beginFrame() override {
        drawing_ = false;
        if (!drawFrames_) return;
        startFrame();
    }

    void endFrame() override {
        if (!drawing_ || list_ != &frame_) return;
        drawing_ = false;
        // What the window showed may be gone: a renderer's window is drawn again whole, a
        // canvas shown again whole.
        const bool uncovered = watch_ && watch_->takeUncovered();
        if (uncovered && present_ == Present::Renderer) wholeNext_ = true;
        const std::vector<SDL_Rect>* changed = finishFrame();
        noteRedraw(changed);
        switch (present_) {
            case Present::None:
                if (changed) SDL_RenderFlush(renderer_);
                break;
            case Present::Renderer:
                if (changed) SDL_RenderPresent(renderer_);
                break;
            case Present::WindowSurface:
                if (!changed && !uncovered) break;
                SDL_RenderFlush(renderer_);
                windowSurface_->present(surface_.get(), changed ? *changed : changed_, uncovered);
                break;
        }
    }

    bool isDrawing() const override { return drawing_; }

    SDL_Renderer* sdl() const { return renderer_; }
    FrameRedraw lastRedraw() const { return last_; }
    void setRedraw(Redraw r) { redraw_ = r; }
    SDL_Surface* surface() const { return surface_.get(); }
    const char* redrawName() const {
        return redraw_ == Redraw::Everything ? "every frame whole" : "only what changed";
    }

    // Draws root as a frame now, into the renderer's own surface (only what changed since it
    // was last drawn there); null when this renderer has no surface of that size.
    SDL_Surface* drawFrameNow(Node& root, Size pixels) {
        if (!surface_ || drawing_ || present_ != Present::None ||
            surface_->w != static_cast<int>(std::lround(pixels.width)) ||
            surface_->h != static_cast<int>(std::lround(pixels.height)))
            return nullptr;
        startFrame();
        visitTree(root, *this);
        drawing_ = false;
        const std::vector<SDL_Rect>* changed = finishFrame();
        noteRedraw(changed);
        SDL_RenderFlush(renderer_);
        return surface_.get();
    }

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
        quad(*slot, px, dst, params);
    }

    void drawTriangles(const Texture& tex, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount,
                       const DrawParams& params) override {
        if (!drawing_ || vertexCount == 0 || indexCount < 3 || params.opacity == 0) return;
        TextureSlot* slot = store_->image(tex);
        if (!slot) return;
        builder_.mesh(*list_, *slot, tex, vertices, vertexCount, indices, indexCount, params, pass_,
                      software_);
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
        quad(*slot, SrcRect{0, 0, w, h}, dst, p);
    }

    bool coversOutput(const Texture& tex, const Rect& dst, const DrawParams& params) override {
        if (!drawing_ || params.opacity != 255 || params.blend != BlendMode::Normal) return false;
        TextureSlot* slot = store_->image(tex);
        if (!slot || slot->hasAlpha) return false;
        const QuadPlacement q =
            placeQuad(pass_.view.concat(params.toWorld), dst, params.flipX, params.flipY);
        if (q.empty || !q.rectangular || q.angle != 0.0) return false;
        float minX = q.corners[0].x, minY = q.corners[0].y, maxX = minX, maxY = minY;
        for (const Vec2& p : q.corners) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        return minX <= 0 && minY <= 0 && maxX >= pass_.width && maxY >= pass_.height;
    }

    void fillScreen(Color3B c, uint8_t alpha) override {
        if (!drawing_ || alpha == 0) return;
        builder_.fill(*list_, c, alpha, pass_);
    }

    void invalidate() override {
        store_->invalidate();
        if (scaled_) scaled_->clear();
        wholeNext_ = true;
    }

    bool canDrawOffscreen() const override { return SDL_RenderTargetSupported(renderer_); }

    bool clearTexture(Texture& target, Color4F c) override {
        TextureSlot* slot = store_->target(target);
        if (!slot) return false;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, slot->texture);
        SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
        changedDuringFrame(*slot);
        return true;
    }

    bool drawToTexture(Texture& target, Node& root, const AffineTransform& parentToWorld,
                       const Rect& view) override {
        TextureSlot* slot = store_->target(target);
        if (!slot) return false;
        // Game code may ask for this at any time, even between a frame's begin and end: the
        // frame's calls wait in their list meanwhile.
        const Pass saved = pass_;
        FrameCommands* savedList = list_;
        const bool wasDrawing = drawing_;
        FrameCommands own;
        own.twoStepPixels = frame_.twoStepPixels;
        own.wholePixels = frame_.wholePixels;
        list_ = &own;
        setPass(view, slot->width, slot->height);
        drawing_ = true;
        visitTree(root, *this, parentToWorld);
        drawing_ = wasDrawing;
        pass_ = saved;
        list_ = savedList;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (SDL_SetRenderTarget(renderer_, slot->texture) != 0) {
            logRenderLine(std::string("Cannot draw off screen: ") + SDL_GetError());
            return false;
        }
        replayAll(own, false);  // over what it holds
        SDL_SetRenderTarget(renderer_, previous);
        changedDuringFrame(*slot);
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
    void setPass(const Rect& view, int w, int h) {
        pass_.view = viewTransform(view, static_cast<float>(w), static_cast<float>(h));
        pass_.width = static_cast<float>(w);
        pass_.height = static_cast<float>(h);
    }

    void noteRedraw(const std::vector<SDL_Rect>* changed) {
        last_ = {};
        if (!changed) return;
        for (const SDL_Rect& r : *changed) {
            ++last_.rects;
            last_.pixels += long(r.w) * r.h;
        }
    }

    void startFrame() {
        SDL_SetRenderTarget(renderer_, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (w != shownWidth_ || h != shownHeight_) wholeNext_ = true;
        shownWidth_ = w, shownHeight_ = h;
        setPass(Rect(0, 0, designSize().width, designSize().height), w, h);
        frame_.clear();
        list_ = &frame_;
        drawing_ = true;
    }

    void quad(TextureSlot& slot, const SrcRect& src, const Rect& dst, const DrawParams& params) {
        const bool first = list_->empty();
        if (builder_.quad(*list_, slot, src, dst, params, pass_) && first && !list_->empty())
            list_->coveredFirst = true;
    }

    // A render target changed while a frame was being recorded: the frame's copies of it
    // would show its new pixels, which the last frame's comparison cannot know.
    void changedDuringFrame(TextureSlot& slot) {
        slot.touch();
        if (drawing_ && list_ == &frame_) wholeNext_ = true;
    }

    // Draws the recorded frame; the output parts it changed (the whole output when it was
    // drawn whole), or null when it looks like the frame before and nothing was drawn.
    const std::vector<SDL_Rect>* finishFrame() {
        const SDL_Rect all{0, 0, shownWidth_, shownHeight_};
        // Only an output that keeps its pixels can be drawn in parts; a window's renderer
        // (its back buffer is not kept) draws everything when anything changed.
        const bool parts = surface_ != nullptr && redraw_ == Redraw::WhatChanged;
        const bool whole = wholeNext_ || redraw_ == Redraw::Everything;
        std::vector<SDL_Rect> rects;
        if (!whole) rects = planner_.plan(shown_, frame_, shownWidth_, shownHeight_);
        wholeNext_ = false;
        std::swap(shown_, frame_);
        if (!whole && rects.empty()) return nullptr;
        if (whole || !parts || (rects.size() == 1 && rects[0].w == all.w && rects[0].h == all.h)) {
            replayAll(shown_, true);
            if (scaled_) scaled_->keepOnly(shown_);
            changed_.assign(1, all);
            return &changed_;
        }
        for (const SDL_Rect& r : rects) {
            SDL_RenderSetClipRect(renderer_, &r);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &r);
            for (size_t i = 0; i < shown_.size(); ++i)
                if (overlaps(shown_[i].box, r)) execute(shown_, shown_[i]);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        scaled_->keepOnly(shown_);
        changed_ = std::move(rects);
        return &changed_;
    }

    void replayAll(const FrameCommands& list, bool clear) {
        if (clear && !list.coveredFirst) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        for (size_t i = 0; i < list.size(); ++i) execute(list, list[i]);
    }

    void execute(const FrameCommands& list, const DrawCommand& c) {
        TextureSlot* slot = c.slot;
        switch (c.kind) {
            case DrawCommand::Kind::Copy:
                if (c.twoStep && scaled_) {
                    if (SDL_Texture* t = scaled_->image(c)) {
                        SDL_SetTextureBlendMode(t, c.blend);
                        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                        SDL_SetTextureAlphaMod(t, c.a);
                        const SDL_Rect d{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y),
                                         static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
                        SDL_RenderCopy(renderer_, t, nullptr, &d);
                        break;
                    }
                }
                slot->setBlendMode(c.blend);
                slot->setColorMod(c.r, c.g, c.b);
                slot->setAlphaMod(c.a);
                SDL_RenderCopyF(renderer_, slot->texture, &c.src, &c.dst);
                break;
            case DrawCommand::Kind::CopyEx:
                slot->setBlendMode(c.blend);
                slot->setColorMod(c.r, c.g, c.b);
                slot->setAlphaMod(c.a);
                SDL_RenderCopyExF(renderer_, slot->texture, &c.src, &c.dst, c.angle, nullptr,
                                  c.flip);
                break;
            case DrawCommand::Kind::Geometry:
                slot->setColorMod(255, 255, 255);
                slot->setAlphaMod(255);
                slot->setBlendMode(c.blend);
                SDL_RenderGeometry(renderer_, slot->texture, list.vertices(c),
                                   static_cast<int>(c.vertexCount), list.indices(c),
                                   static_cast<int>(c.indexCount));
                // SDL's software path copies an upright pair of triangles as a rectangle,
                // setting the texture's modulation to the vertex colour on the way.
                slot->readModulation();
                break;
            case DrawCommand::Kind::Fill:
                SDL_SetRenderDrawBlendMode(renderer_, c.blend);
                SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(renderer_, nullptr);
                break;
        }
    }

    SDL_Renderer* renderer_;
    SurfacePtr surface_;  // the software renderer's output (freed after the renderer)
    std::optional<TextureStore> store_;
    std::optional<ScaledCopies> scaled_;  // software renderers' two-step copies
    bool drawFrames_;
    Redraw redraw_;
    Present present_;
    bool software_;
    std::optional<WindowSurface> windowSurface_;
    std::optional<WindowWatch> watch_;
    bool drawing_ = false;
    Pass pass_;
    CommandBuilder builder_;
    FrameCommands frame_;            // the frame being recorded
    FrameCommands shown_;            // the last frame drawn on the output
    FrameCommands* list_ = &frame_;  // where draws go: the frame, or an off-screen pass
    RedrawPlanner planner_;
    std::vector<SDL_Rect> changed_;
    FrameRedraw last_;
    int shownWidth_ = 0, shownHeight_ = 0;
    bool wholeNext_ = true;  // the output holds nothing known: the next frame is drawn whole
};

}  // namespace

std::unique_ptr<Renderer> makeSoftwareRenderer(Size pixels, bool drawFrames, Redraw redraw) {
    const int w = pixels.width >= 1 ? static_cast<int>(std::lround(pixels.width)) : 768;
    const int h = pixels.height >= 1 ? static_cast<int>(std::lround(pixels.height)) : 1024;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;
    if (!r) {
        logRenderLine(std::string("Cannot make a software renderer: ") + SDL_GetError());
        return nullptr;
    }
    Setup s;
    s.renderer = r;
    s.surface = std::move(surface);
    s.drawFrames = drawFrames;
    s.redraw = redraw;
    return std::make_unique<SdlRenderer>(std::move(s));
}

std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window) {
    WindowDrawing choice = chooseWindowDrawing(window);
    if (!choice.renderer) {
        logRenderLine("Cannot make a renderer for the window: " + choice.why);
        return nullptr;
    }
    logRenderLine(choice.why);
    Setup s;
    s.renderer = choice.renderer;
    s.surface = std::move(choice.canvas);
    s.present = s.surface ? Present::WindowSurface : Present::Renderer;
    s.window = window;
    return std::make_unique<SdlRenderer>(std::move(s));
}

SDL_Renderer* sdlRendererOf(Renderer& renderer) {
    auto* ours = dynamic_cast<SdlRenderer*>(&renderer);
    return ours ? ours->sdl() : nullptr;
}

SDL_Surface* frameSurfaceOf(Renderer& renderer) {
    auto* ours = dynamic_cast<SdlRenderer*>(&renderer);
    return ours ? ours->surface() : nullptr;
}

FrameRedraw lastRedrawOf(Renderer& renderer) {
    auto* ours = dynamic_cast<SdlRenderer*>(&renderer);
    return ours ? ours->lastRedraw() : FrameRedraw{};
}

void setRedraw(Renderer& renderer, Redraw redraw) {
    if (auto* ours = dynamic_cast<SdlRenderer*>(&renderer)) ours->setRedraw(redraw);
}

SDL_Surface* drawFrameNow(Renderer& renderer, Node& root, Size pixels) {
    auto* ours = dynamic_cast<SdlRenderer*>(&renderer);
    return ours ? ours->drawFrameNow(root, pixels) : nullptr;
}

}  // namespace eng::sdl
