// Cost of one software-rendered 768 x 1024 frame: a full-screen opaque background and 300
// sprites with alpha (every third one turned), drawn by the engine (node tree, transforms,
// the SDL renderer back-end) and, for comparison, the same quads drawn by plain SDL2 calls.
// EngineVsPlainSdl runs both in turn and fails when the engine's frame costs more than 1.2
// times the plain calls.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "platform/core/layer.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"
#include "platform/render/sdl/sdl_renderer.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;
constexpr int kSprites = 300;
constexpr int kSpriteSide = 80;
constexpr double kBudget = 1.2;  // engine frame / plain SDL frame

struct Quad {
    float x, y;   // centre, world units (y up)
    float angle;  // degrees clockwise; 0 for two sprites in three
};

std::vector<Quad> layout() {
    std::vector<Quad> quads;
    uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < kSprites; ++i) {
        const float x = kSpriteSide / 2 + next(kWidth - kSpriteSide);
        const float y = kSpriteSide / 2 + next(kHeight - kSpriteSide);
        quads.push_back({x, y, i % 3 == 2 ? 10.f + next(340) : 0.f});
    }
    return quads;
}

// Writes the two images into a throw-away asset folder.
class BenchAssets {
  public:
    BenchAssets() {
        const std::string& root = folder_.root();
        SDL_Surface* bg =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(bg->pixels) + y * bg->pitch);
            for (int x = 0; x < kWidth; ++x)
                row[x] = 0xff000000u | (Uint32(x * 255 / kWidth) << 16) |
                         (Uint32(y * 255 / kHeight) << 8) | 0x60u;
        }
        IMG_SavePNG(bg, (root + "bg.png").c_str());
        SDL_FreeSurface(bg);
        SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, kSpriteSide, kSpriteSide, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
        const float r = kSpriteSide / 2.f;
        for (int y = 0; y < kSpriteSide; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(dot->pixels) + y * dot->pitch);
            for (int x = 0; x < kSpriteSide; ++x) {
                const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
                const Uint32 a = d < r - 1 ? 255u : d < r ? 128u : 0u;
                row[x] = (a << 24) | 0xffc040u;
            }
        }
        IMG_SavePNG(dot, (root + "dot.png").c_str());
        SDL_FreeSurface(dot);
    }
    const std::string& root() const { return folder_.root(); }

  private:
    BenchFolder folder_;
};

// The engine's frame: the director draws the running scene with the software renderer.
class EngineFrame {
  public:
    explicit EngineFrame(const BenchAssets& assets) {
        eng::EngineOptions options;
        options.assetRoot = assets.root();
        options.writablePath = assets.root();
        options.quietLog = true;
        eng::EngineBackends backends;
        backends.renderer =
            eng::sdl::makeSoftwareRenderer({kWidth, kHeight}, true, eng::sdl::Redraw::Everything);
        engine_ = std::make_unique<eng::Engine>(options, std::move(backends));
        auto scene = eng::Scene::create();
        auto bg = eng::Sprite::create("bg.png");
        bg->setPosition(kWidth / 2.f, kHeight / 2.f);
        scene->addChild(bg);
        for (const Quad& q : layout()) {
            auto s = eng::Sprite::create("dot.png");
            s->setPosition(q.x, q.y);
            s->setRotation(q.angle);
            scene->addChild(s);
        }
        engine_->director().runWithScene(scene);
        engine_->director().mainLoop();  // on stage, textures loaded
    }
    void frame() { engine_->director().mainLoop(); }

  private:
    std::unique_ptr<eng::Engine> engine_;
};

// The same quads by hand: SDL_RenderCopy for the upright ones, SDL_RenderCopyEx for the
// turned ones, the opaque background with blending off.
class PlainFrame {
  public:
    explicit PlainFrame(const BenchAssets& assets) : quads_(layout()) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        bg_ = IMG_LoadTexture(renderer_, (assets.root() + "bg.png").c_str());
        dot_ = IMG_LoadTexture(renderer_, (assets.root() + "dot.png").c_str());
        SDL_SetTextureBlendMode(bg_, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
    }
    ~PlainFrame() {
        SDL_DestroyRenderer(renderer_);  // frees the textures too
        SDL_FreeSurface(surface_);
    }
    void frame() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, bg_, nullptr, nullptr);
        for (const Quad& q : quads_) {
            const SDL_FRect d{q.x - kSpriteSide / 2.f, kHeight - q.y - kSpriteSide / 2.f,
                              float(kSpriteSide), float(kSpriteSide)};
            if (q.angle == 0.f)
                SDL_RenderCopyF(renderer_, dot_, nullptr, &d);
            else
                SDL_RenderCopyExF(renderer_, dot_, nullptr, &d, q.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer_);
    }

  private:
    std::vector<Quad> quads_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* bg_ = nullptr;
    SDL_Texture* dot_ = nullptr;
};

void EngineSoftwareFrame(benchmark::State& state) {
    BenchAssets assets;
    EngineFrame engine(assets);
    for (auto _ : state) engine.frame();
}
BENCHMARK(EngineSoftwareFrame)->Unit(benchmark::kMillisecond);

void PlainSdlFrame(benchmark::State& state) {
    BenchAssets assets;
    PlainFrame plain(assets);
    for (auto _ : state) plain.frame();
}
BENCHMARK(PlainSdlFrame)->Unit(benchmark::kMillisecond);

// Both in turn, so that both see the same machine load; reports both and their ratio.
void EngineVsPlainSdl(benchmark::State& state) {
    BenchAssets assets;
    EngineFrame engine(assets);
    PlainFrame plain(assets);
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.frame();
        const auto t1 = Clock::now();
        plain.frame();
        const auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    const double ratio = plainSeconds > 0 ? engineSeconds / plainSeconds : 0;
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["plain_ms"] = plainSeconds / n * 1e3;
    state.counters["ratio"] = ratio;
    if (ratio > kBudget) state.SkipWithError("the engine's frame costs more than 1.2x plain SDL");
}
BENCHMARK(EngineVsPlainSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
