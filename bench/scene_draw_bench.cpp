// Drawing the game's busiest moments with the software renderer, against plain SDL2 calls that
// draw the same quads. The autoplay plays a fresh game to the main screen, the level map, each
// room mid-treatment and level 20's hall at its fullest; from each of those moments on, as the
// game plays on, every frame is drawn by the engine (only what changed since the frame before)
// and, in turn in the same run, by a plain program built from what the engine drew: its own
// textures, one SDL_RenderCopy(Ex) or SDL_RenderGeometry per visible quad, every frame, texture
// state set only when it changes, opaque images copied without blending, and nothing that a
// full-screen opaque picture drawn later hides. Budgets: the engine's frame costs at most 0.5
// times the plain one in every scene, and a frame where nothing changed (the last one drawn
// again) under 0.02 times.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "main/autoplay/autoplay.h"
#include "main/driver/driver.h"
#include "platform/core/label.h"
#include "platform/core/layer.h"
#include "platform/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl/font_library.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/store/settings_store.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;
constexpr double kBudget = 0.5;        // engine frame / plain SDL frame, the game playing on
constexpr double kStillBudget = 0.02;  // the same for a frame where nothing changed
constexpr int kRounds = 200;           // frames of each, in turn, from each moment on

// What the engine asked its renderer to draw, in order.
struct Draw {
    enum Kind { Image, Mesh, Text, Fill } kind = Image;
    const eng::Texture* texture = nullptr;
    eng::Rect src, dst;
    eng::DrawParams params;
    std::vector<eng::TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    std::string font, text;
    float fontSize = 0;
    eng::Color3B fill;
    uint8_t fillAlpha = 0;
};

class Recorder : public eng::Renderer {
  public:
    std::vector<Draw> draws;
    void drawTexture(const eng::Texture& tex, const eng::Rect& src, const eng::Rect& dst,
                     const eng::DrawParams& params) override {
        Draw d;
        d.texture = &tex, d.src = src, d.dst = dst, d.params = params;
        draws.push_back(std::move(d));
    }
    void drawTriangles(const eng::Texture& tex, const eng::TexturedVertex* v, size_t n,
                       const uint16_t* idx, size_t count, const eng::DrawParams& params) override {
        Draw d;
        d.kind = Draw::Mesh, d.texture = &tex, d.params = params;
        d.vertices.assign(v, v + n);
        d.indices.assign(idx, idx + count);
        draws.push_back(std::move(d));
    }
    void drawLabel(eng::Label& label, const eng::DrawParams& params) override {
        if (label.getString().empty()) return;
        Draw d;
        d.kind = Draw::Text, d.params = params;
        d.font = label.getFontName(), d.text = label.getString(), d.fontSize = label.getFontSize();
        const eng::Size box = label.getContentSize();
        d.dst = eng::Rect(0, 0, box.width, box.height);
        draws.push_back(std::move(d));
    }
    void fillScreen(eng::Color3B c, uint8_t alpha) override {
        Draw d;
        d.kind = Draw::Fill, d.fill = c, d.fillAlpha = alpha;
        draws.push_back(std::move(d));
    }
};

// World (design units, y up) -> output pixels (y down).
eng::Vec2 toPixels(const eng::AffineTransform& toWorld, eng::Vec2 p) {
    const eng::Vec2 w = toWorld.apply(p);
    return {w.x * kWidth / 768.f, kHeight - w.y * kHeight / 1024.f};
}

// A plain SDL program drawing the recorded quads.
class PlainScene {
  public:
    explicit PlainScene(const std::string& assets) : assets_(assets) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        fonts_ = eng::sdl::FontLibrary::shared();
    }
    // The quads of a frame (its textures made once, when first seen).
    void set(const std::vector<Draw>& draws) {
        quads_.clear();
        for (const Draw& d : draws) {
            Quad q;
            if (!prepare(d, q)) continue;
            quads_.push_back(std::move(q));
        }
        // What a full-screen opaque picture drawn later covers is not drawn at all.
        for (size_t i = quads_.size(); i-- > 0;)
            if (quads_[i].coversScreen) {
                quads_.erase(quads_.begin(), quads_.begin() + static_cast<long>(i));
                break;
            }
    }
    ~PlainScene() {
        SDL_DestroyRenderer(renderer_);  // frees the textures too
        SDL_FreeSurface(surface_);
    }
    size_t quads() const { return quads_.size(); }

    void frame() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Quad& q : quads_) {
            if (q.fill) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
                SDL_RenderFillRect(renderer_, nullptr);
                continue;
            }
            Tex& t = *q.tex;
            if (t.blend != q.blend) SDL_SetTextureBlendMode(t.texture, t.blend = q.blend);
            if (!q.vertices.empty()) {
                if (t.r != 255 || t.g != 255 || t.b != 255)
                    SDL_SetTextureColorMod(t.texture, t.r = 255, t.g = 255, t.b = 255);
                if (t.a != 255) SDL_SetTextureAlphaMod(t.texture, t.a = 255);
                SDL_RenderGeometry(renderer_, t.texture, q.vertices.data(),
                                   static_cast<int>(q.vertices.size()), q.indices.data(),
                                   static_cast<int>(q.indices.size()));
                continue;
            }
            if (t.r != q.color.r || t.g != q.color.g || t.b != q.color.b)
                SDL_SetTextureColorMod(t.texture, t.r = q.color.r, t.g = q.color.g,
                                       t.b = q.color.b);
            if (t.a != q.color.a) SDL_SetTextureAlphaMod(t.texture, t.a = q.color.a);
            if (q.angle == 0 && q.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer_, t.texture, &q.src, &q.dst);
            else
                SDL_RenderCopyExF(renderer_, t.texture, &q.src, &q.dst, q.angle, nullptr, q.flip);
        }
        SDL_RenderFlush(renderer_);
    }

  private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool alpha = true;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Uint8 r = 255, g = 255, b = 255, a = 255;
    };
    struct Quad {
        Tex* tex = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{255, 255, 255, 255};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        bool fill = false;
        bool coversScreen = false;
    };

    // The texture made once per key: load runs only the first time.
    template <class Load>
    Tex* texture(const std::string& key, Load load) {
        auto it = textures_.find(key);
        if (it != textures_.end()) return &it->second;
        SDL_Surface* owned = load();
        if (!owned) return nullptr;
        Tex t;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(owned, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(owned);
        if (!argb) return nullptr;
        t.alpha = false;
        for (int y = 0; y < argb->h && !t.alpha; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(argb->pixels) +
                                                              y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) != 255) {
                    t.alpha = true;
                    break;
                }
        }
        t.texture = SDL_CreateTextureFromSurface(renderer_, argb);
        t.w = argb->w, t.h = argb->h;
        SDL_FreeSurface(argb);
        if (!t.texture) return nullptr;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        return &textures_.emplace(key, t).first->second;
    }

    static SDL_BlendMode blendOf(const Draw& d, bool opaqueImage) {
        switch (d.params.blend) {
            case eng::BlendMode::Additive:
                return SDL_BLENDMODE_ADD;
            case eng::BlendMode::Multiply:
                return SDL_BLENDMODE_MUL;
            case eng::BlendMode::Normal:
                break;
        }
        return opaqueImage && d.params.opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    }

    bool prepare(const Draw& d, Quad& q) {
        if (d.kind == Draw::Fill) {
            if (d.fillAlpha == 0) return false;
            q.fill = true;
            q.color = {d.fill.r, d.fill.g, d.fill.b, d.fillAlpha};
            return true;
        }
        if (d.params.opacity == 0) return false;  // nothing to see
        if (d.kind == Draw::Text) {
            q.tex = texture("text:" + d.font + std::to_string(d.fontSize) + d.text, [&] {
                TTF_Font* font = fonts_->font(d.font, d.fontSize, d.text);
                return font ? TTF_RenderUTF8_Blended_Wrapped(font, d.text.c_str(),
                                                             SDL_Color{255, 255, 255, 255}, 0)
                            : nullptr;
            });
        } else {
            q.tex = texture(d.texture->name,
                            [&] { return IMG_Load((assets_ + d.texture->name).c_str()); });
        }
        if (!q.tex) return false;
        const Tex& t = *q.tex;
        q.blend = blendOf(d, !t.alpha && d.kind == Draw::Image);
        q.color = {d.params.tint.r, d.params.tint.g, d.params.tint.b, d.params.opacity};
        if (d.kind == Draw::Mesh) {
            const float tw = d.texture->size.width, th = d.texture->size.height;
            for (const eng::TexturedVertex& v : d.vertices) {
                const eng::Vec2 p = toPixels(d.params.toWorld, v.pos);
                q.vertices.push_back({{p.x, p.y}, q.color, {v.uv.x / tw, 1.f - v.uv.y / th}});
            }
            for (uint16_t i : d.indices)
                if (i < d.vertices.size()) q.indices.push_back(i);
            q.indices.resize(q.indices.size() / 3 * 3);
            return !q.indices.empty();
        }
        eng::Rect dst = d.dst;
        if (d.kind == Draw::Text)  // the text's own size, centred on the label's box
            dst = eng::Rect((dst.size.width - t.w) * 0.5f, (dst.size.height - t.h) * 0.5f,
                            static_cast<float>(t.w), static_cast<float>(t.h));
        const eng::Rect src = d.kind == Draw::Text ? eng::Rect(0, 0, t.w, t.h) : d.src;
        const float texH = d.kind == Draw::Text ? t.h : d.texture->size.height;
        const float kx = d.kind == Draw::Text ? 1.f : t.w / d.texture->size.width;
        const float ky = d.kind == Draw::Text ? 1.f : t.h / texH;
        q.src = {static_cast<int>(std::lround(src.origin.x * kx)),
                 static_cast<int>(std::lround((texH - src.maxY()) * ky)),
                 std::max(1, static_cast<int>(std::lround(src.size.width * kx))),
                 std::max(1, static_cast<int>(std::lround(src.size.height * ky)))};
        // The corners on the output: bottom left, bottom right, top left of the node's box.
        const eng::Vec2 a = toPixels(d.params.toWorld, {dst.minX(), dst.minY()});
        const eng::Vec2 b = toPixels(d.params.toWorld, {dst.maxX(), dst.minY()});
        const eng::Vec2 c = toPixels(d.params.toWorld, {dst.minX(), dst.maxY()});
        const eng::Vec2 u{b.x - a.x, b.y - a.y}, v{c.x - a.x, c.y - a.y};
        const float w = std::hypot(u.x, u.y), h = std::hypot(v.x, v.y);
        if (w <= 0 || h <= 0) return false;
        const eng::Vec2 centre{(b.x + c.x) * 0.5f, (b.y + c.y) * 0.5f};
        q.dst = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        // Mirrored when the box's y axis is not a quarter turn clockwise from its x axis on
        // the output (y down).
        const bool mirrored = u.x * v.y - u.y * v.x > 0;
        const bool flipX = d.params.flipX != mirrored, flipY = d.params.flipY;
        q.flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                               (flipY ? SDL_FLIP_VERTICAL : 0));
        q.angle = std::atan2(u.y, u.x) * 180.0 / M_PI;
        if (std::fabs(q.angle) < 1e-3) q.angle = 0;
        if (std::fabs(u.x * v.x + u.y * v.y) > 1e-2f * w * h) {
            // Skewed: two triangles.
            const eng::Vec2 e{b.x + v.x, b.y + v.y};
            const float u0 = q.src.x / float(t.w), u1 = (q.src.x + q.src.w) / float(t.w);
            const float v0 = q.src.y / float(t.h), v1 = (q.src.y + q.src.h) / float(t.h);
            q.vertices = {{{a.x, a.y}, q.color, {u0, v1}},
                          {{b.x, b.y}, q.color, {u1, v1}},
                          {{e.x, e.y}, q.color, {u1, v0}},
                          {{c.x, c.y}, q.color, {u0, v0}}};
            q.indices = {0, 1, 2, 0, 2, 3};
        }
        q.coversScreen = q.blend == SDL_BLENDMODE_NONE && q.angle == 0 && q.vertices.empty() &&
                         q.dst.x <= 0 && q.dst.y <= 0 && q.dst.x + q.dst.w >= kWidth &&
                         q.dst.y + q.dst.h >= kHeight;
        return true;
    }

    std::string assets_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<eng::sdl::FontLibrary> fonts_;
    std::map<std::string, Tex> textures_;
    std::vector<Quad> quads_;
};

struct Moment {
    int frames = 0;  // timed, after the first
    double engineMs = 0, plainMs = 0, stillMs = 0;
    size_t engineDraws = 0, plainQuads = 0;
    double redrawnShare = 0;  // of the output, on average
};

// The moments the autoplay keeps pictures of, as the scenes to judge.
const char* const kScenes[] = {"main-screen", "level-map",   "spa-facial",   "spa-bubbles",
                               "mixing-room", "pimple-room", "hall-level-20"};

std::string sceneOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.size() > 3 && name[2] == '-') name = name.substr(3);
    if (name.size() > 4) name.resize(name.size() - 4);  // ".png"
    for (const char* s : kScenes)
        if (name == s) return name;
    return {};
}

void BusiestScenesVsPlainSdl(benchmark::State& state) {
    std::map<std::string, Moment> moments;
    for (auto _ : state) {
        BenchFolder folder;
        glimmora::DriverOptions o;
        o.dataFolder = folder.root();
        o.quietLog = true;
        o.launch = false;
        glimmora::Driver driver(o);
        eng::Engine& engine = driver.engine();
        engine.store().setIntegerForKey("EnableLevel", 20);
        driver.execute("launch");
        // The engine's drawing: a software renderer of its own that draws every frame it is
        // given (only what changed), the headless one drawing nothing.
        std::unique_ptr<eng::Renderer> drawer =
            eng::sdl::makeSoftwareRenderer({kWidth, kHeight}, true, eng::sdl::Redraw::WhatChanged);
        PlainScene plain(driver.options().assetRoot);
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double>(b - a).count() * 1e3;
        };
        // The moment being measured: its scene, and the frames so far.
        std::string measured;
        eng::Scene* running = nullptr;
        Moment m;
        bool warm = false;
        auto engineFrame = [&] {
            drawer->beginFrame();
            eng::visitTree(*running, *drawer);
            drawer->endFrame();
        };
        auto finish = [&] {
            if (measured.empty()) return;
            std::fprintf(stderr, "%s: %d frames\n", measured.c_str(), m.frames);
            if (m.frames > 0) {
                // The last frame once more: nothing changed.
                constexpr int kStill = 20;
                const auto t0 = Clock::now();
                for (int i = 0; i < kStill; ++i) engineFrame();
                m.stillMs = ms(t0, Clock::now()) / kStill;
                m.engineMs /= m.frames;
                m.plainMs /= m.frames;
                m.redrawnShare /= m.frames;
                moments[measured] = m;
            }
            measured.clear();
        };
        auto measure = [&] {
            Recorder recorder;
            eng::visitTree(*running, recorder);
            plain.set(recorder.draws);  // its textures made here, untimed
            const auto t0 = Clock::now();
            engineFrame();
            const auto t1 = Clock::now();
            plain.frame();
            const auto t2 = Clock::now();
            // The moment's first frame is drawn whole (and decodes the images): not counted.
            if (!warm) {
                warm = true;
                m.engineDraws = recorder.draws.size();
                m.plainQuads = plain.quads();
                return;
            }
            ++m.frames;
            m.engineMs += ms(t0, t1);
            m.plainMs += ms(t1, t2);
            m.redrawnShare +=
                double(eng::sdl::lastRedrawOf(*drawer).pixels) / (double(kWidth) * kHeight);
            if (m.frames >= kRounds) finish();
        };
        glimmora::autoplay::AutoplayOptions ao;
        ao.first = ao.last = 20;
        ao.pictures = folder.root() + "pictures/";
        ao.snapshot = [&](const std::string& path) -> std::string {
            const std::string scene = sceneOf(path);
            if (scene.empty() || !engine.director().getRunningScene()) return {};
            // The hall's picture is taken again as it fills: the last one is its fullest.
            finish();
            measured = scene;
            running = engine.director().getRunningScene();
            m = Moment{};
            warm = false;
            measure();  // this frame first, as the picture shows it
            return {};
        };
        const auto result = glimmora::autoplay::autoplay(
            engine,
            [&] {
                engine.director().mainLoop();
                if (!measured.empty()) {
                    if (engine.director().getRunningScene() == running)
                        measure();
                    else
                        finish();
                }
                return true;
            },
            ao);
        finish();
        if (!result.ok) {
            state.SkipWithError(("the autoplay failed: " + result.error).c_str());
            return;
        }
    }
    std::string over, missing;
    for (const char* scene : kScenes) {
        const auto it = moments.find(scene);
        if (it == moments.end()) {
            missing += std::string(missing.empty() ? "" : ", ") + scene;
            continue;
        }
        const Moment& m = it->second;
        const double ratio = m.plainMs > 0 ? m.engineMs / m.plainMs : 0;
        const double still = m.plainMs > 0 ? m.stillMs / m.plainMs : 0;
        std::fprintf(stderr,
                     "%-14s %3d frames: engine %.3f ms (%zu draws, %.0f %% redrawn), plain %.3f ms "
                     "(%zu quads): %.3f; still %.4f ms: %.4f\n",
                     scene, m.frames, m.engineMs, m.engineDraws, m.redrawnShare * 100, m.plainMs,
                     m.plainQuads, ratio, m.stillMs, still);
        state.counters[std::string(scene) + "_ratio"] = ratio;
        state.counters[std::string(scene) + "_still"] = still;
        if (ratio > kBudget || still > kStillBudget)
            over += std::string(over.empty() ? "" : ", ") + scene;
    }
    if (!missing.empty()) {
        state.SkipWithError(("no moment of " + missing).c_str());
        return;
    }
    if (!over.empty())
        state.SkipWithError(
            ("over budget (0.5 of plain SDL, 0.02 when still) in: " + over).c_str());
}
BENCHMARK(BusiestScenesVsPlainSdl)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
