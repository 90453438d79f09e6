// Skeleton budgets: 20 skeletons of 30 bones, each with a 200-vertex mesh weighted to two bones
// a vertex, animated by bezier-curved rotate and translate keys. Their update and the pose it
// leads to (tracks, bones, world transforms, mesh posing) must stay under 0.2 ms a frame on one
// core; their drawing with the software renderer must cost no more than the same triangles
// handed to SDL_RenderGeometry by plain calls, measured in turn in the same run, frame after
// animated frame. The same comparison of plain calls with plain calls shows how finely the run
// can tell the two apart.
#include <SDL.h>
#include <SDL_image.h>
#include <alloca.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "platform/core/layer.h"
#include "platform/engine.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/skeleton/skeleton_node.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;
constexpr int kSkeletons = 20;
constexpr int kChains = 3, kChainLength = 10;  // the root and 29 bones in three chains
constexpr int kGridX = 10, kGridY = 20;        // 200 vertices
constexpr double kUpdateBudgetMs = 0.2;
// Engine drawing / plain SDL drawing, of the same posed triangles every frame: the plain calls
// turn them into SDL's vertices in output pixels and hand them over; the engine does the same
// through its node tree and renderer, and hands SDL triangles that never pair up (which spares
// SDL its test of every pair of triangles for a rectangle).
constexpr double kDrawBudget = 1.0;
// What a run can tell apart: the engine against plain calls moves by up to about 0.5 % from run
// to run (with where the system puts the buffers each time), and by more on a busy machine,
// though neither side changes. A ratio within this of the budget is not slower by anything a
// run can show.
constexpr double kDrawResolution = 0.01;
constexpr int kJudgedRuns = 20;  // fewer iterations: a sizing run, too cold to judge

using nlohmann::json;

// A 4.x export: bones in three chains up from the root, the mesh a grid over the middle chain
// with each vertex split between the two nearest bones.
json skeletonJson() {
    json bones = json::array({{{"name", "root"}}});
    for (int c = 0; c < kChains; ++c) {
        for (int i = 0; i < kChainLength - (c == 0 ? 1 : 0); ++i) {
            const std::string name = "c" + std::to_string(c) + "_" + std::to_string(i);
            const std::string parent =
                i == 0 ? "root" : "c" + std::to_string(c) + "_" + std::to_string(i - 1);
            bones.push_back({{"name", name},
                             {"parent", parent},
                             {"x", i == 0 ? (c - 1) * 40 : 14},
                             {"rotation", i == 0 ? 90 : 0},
                             {"length", 14}});
        }
    }
    json uvs = json::array(), vertices = json::array(), triangles = json::array();
    const int first = 1 + (kChainLength - 1);  // c1_0: the middle chain's first bone
    for (int y = 0; y < kGridY; ++y) {
        for (int x = 0; x < kGridX; ++x) {
            uvs.push_back(x / double(kGridX - 1));
            uvs.push_back(1 - y / double(kGridY - 1));
            const double along = y * 140.0 / (kGridY - 1), across = (x - (kGridX - 1) / 2.0) * 6;
            const int b = std::min(kChainLength - 2, int(along / 14));
            const double w = along / 14 - b;
            vertices.push_back(2);
            for (int k = 0; k < 2; ++k) {
                vertices.push_back(first + b + k);
                vertices.push_back(along - (b + k) * 14);
                vertices.push_back(across);
                vertices.push_back(k == 0 ? 1 - w : w);
            }
        }
    }
    for (int y = 0; y + 1 < kGridY; ++y) {
        for (int x = 0; x + 1 < kGridX; ++x) {
            const int i = y * kGridX + x;
            for (const int v : {i, i + 1, i + kGridX, i + 1, i + kGridX + 1, i + kGridX})
                triangles.push_back(v);
        }
    }
    json anim = json::object();
    for (size_t i = 1; i < bones.size(); ++i) {
        const double a = 8 + double(i % 5) * 3;
        anim[bones[i]["name"].get<std::string>()] = {
            {"rotate", json::array({{{"value", -a}, {"curve", {0.25, -a, 0.75, a}}},
                                    {{"time", 1}, {"value", a}, {"curve", {1.25, a, 1.75, -a}}},
                                    {{"time", 2}, {"value", -a}}})},
            {"translate", json::array({{{"curve", {0.5, 0, 1, 2, 0.5, 0, 1, 3}}},
                                       {{"time", 2}, {"x", 2}, {"y", 3}}})}};
    }
    return {{"skeleton", {{"spine", "4.1.17"}}},
            {"bones", bones},
            {"slots", json::array({{{"name", "body"}, {"bone", "root"}, {"attachment", "body"}}})},
            {"skins", json::array({{{"name", "default"},
                                    {"attachments",
                                     {{"body",
                                       {{"body",
                                         {{"type", "mesh"},
                                          {"uvs", uvs},
                                          {"triangles", triangles},
                                          {"vertices", vertices},
                                          {"hull", 4}}}}}}}}})},
            {"animations", {{"sway", {{"bones", anim}}}}}};
}

// The page image, the atlas and the skeleton, written into a throw-away folder.
class BenchAssets {
  public:
    BenchAssets() {
        const std::string& root = folder_.root();
        SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 64; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(page->pixels) + y * page->pitch);
            for (int x = 0; x < 64; ++x)
                row[x] = 0xe0000000u | Uint32(x * 4) << 16 | Uint32(y * 4) << 8 | 0x80u;
        }
        IMG_SavePNG(page, (root + "figure.png").c_str());
        SDL_FreeSurface(page);
        std::ofstream(root + "figure.atlas")
            << "figure.png\nsize: 64, 64\nbody\n\tbounds: 0, 0, 64, 64\n";
        std::ofstream(root + "figure.json") << skeletonJson().dump();
    }
    const std::string& root() const { return folder_.root(); }

  private:
    BenchFolder folder_;
};

// Twenty figures on stage, a quarter second apart in their animation.
class Crowd {
  public:
    explicit Crowd(const BenchAssets& assets, bool draw) {
        eng::EngineOptions options;
        options.assetRoot = assets.root();
        options.writablePath = assets.root();
        options.quietLog = true;
        eng::EngineBackends backends;
        if (draw)
            backends.renderer = eng::sdl::makeSoftwareRenderer({kWidth, kHeight}, true,
                                                               eng::sdl::Redraw::Everything);
        engine_ = std::make_unique<eng::Engine>(options, std::move(backends));
        scene_ = eng::Scene::create();
        for (int i = 0; i < kSkeletons; ++i) {
            auto s = eng::SkeletonNode::create("figure.json", "figure.atlas", 1.f);
            s->setPosition(80.f + (i % 5) * 150.f, 60.f + (i / 5) * 240.f);
            s->setAnimation(0, "sway", true);
            s->update(0.25f * i);
            scene_->addChild(s);
            skeletons_.push_back(s);
        }
    }
    size_t boneCount() const { return skeletons_[0]->getData()->bones().size(); }
    bool loaded() const { return !skeletons_[0]->isEmpty(); }
    // A frame's update, and the pose it leads to: a skeleton works its pose out when it is
    // first looked at (here its box, as a hit test asks for it).
    void update() {
        for (auto& s : skeletons_) {
            s->update(1.f / 60.f);
            boxes_ += s->getBoundingBox().size.width;
        }
    }
    void draw() {
        eng::Renderer& r = engine_->renderer();
        r.beginFrame();
        eng::visitTree(*scene_, r);
        r.endFrame();
    }
    eng::Engine& engine() { return *engine_; }
    SDL_Renderer* sdl() { return eng::sdl::sdlRendererOf(engine_->renderer()); }
    eng::Scene& scene() { return *scene_; }

  private:
    float boxes_ = 0;  // summed, so the boxes are not optimised away
    std::unique_ptr<eng::Engine> engine_;
    eng::ScenePtr scene_;
    std::vector<std::shared_ptr<eng::SkeletonNode>> skeletons_;
};

// Catches the posed triangles the crowd hands its renderer: node-space corners, where the
// node stands, its colour and the texture's size.
class Capture : public eng::Renderer {
  public:
    struct Mesh {
        std::vector<eng::TexturedVertex> vertices;
        std::vector<int> indices;
        eng::AffineTransform toWorld;
        SDL_Color color{255, 255, 255, 255};
        float texWidth = 1, texHeight = 1;
    };
    void drawTriangles(const eng::Texture& tex, const eng::TexturedVertex* v, size_t n,
                       const uint16_t* idx, size_t m, const eng::DrawParams& p) override {
        if (next_ == meshes.size()) meshes.emplace_back();
        Mesh& mesh = meshes[next_++];
        mesh.vertices.assign(v, v + n);
        mesh.indices.assign(idx, idx + m);
        mesh.toWorld = p.toWorld;
        mesh.color = {p.tint.r, p.tint.g, p.tint.b, p.opacity};
        mesh.texWidth = tex.size.width, mesh.texHeight = tex.size.height;
    }
    // Catches the next frame's meshes over the last ones.
    void restart() { next_ = 0; }
    std::vector<Mesh> meshes;

  private:
    size_t next_ = 0;
};

// The same triangles by plain SDL calls, with a texture of its own, on the SDL renderer the
// engine draws with (the same output surface, so that where each side's pixels lie in memory
// cannot tell them apart). Like any program drawing an animated figure with SDL, it turns each
// frame's posed corners into SDL's vertices, in output pixels, before handing them over.
class PlainMeshes {
  public:
    PlainMeshes(const BenchAssets& assets, SDL_Renderer* renderer) : renderer_(renderer) {
        texture_ = IMG_LoadTexture(renderer_, (assets.root() + "figure.png").c_str());
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    ~PlainMeshes() { SDL_DestroyTexture(texture_); }
    bool ready() const { return texture_ != nullptr; }
    void draw(const std::vector<Capture::Mesh>& meshes) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Capture::Mesh& m : meshes) {
            vertices_.resize(m.vertices.size());
            const float ku = 1 / m.texWidth, kv = 1 / m.texHeight;
            for (size_t i = 0; i < m.vertices.size(); ++i) {
                // The view: design units straight onto a 768 x 1024 output, y flipped.
                const eng::Vec2 w = m.toWorld.apply(m.vertices[i].pos);
                vertices_[i] = {{w.x, kHeight - w.y},
                                m.color,
                                {m.vertices[i].uv.x * ku, 1 - m.vertices[i].uv.y * kv}};
            }
            SDL_RenderGeometry(renderer_, texture_, vertices_.data(), int(vertices_.size()),
                               m.indices.data(), int(m.indices.size()));
        }
        SDL_RenderFlush(renderer_);
    }

  private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
};

void SkeletonUpdate20(benchmark::State& state) {
    BenchAssets assets;
    Crowd crowd(assets, false);
    if (!crowd.loaded()) {
        state.SkipWithError("the benchmark skeleton did not load");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        crowd.update();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double ms = seconds / static_cast<double>(state.iterations()) * 1e3;
    state.counters["bones"] = static_cast<double>(crowd.boneCount());
    state.counters["frame_ms"] = ms;
    // The first, one-iteration run only sizes the real one.
    if (state.iterations() >= kJudgedRuns && ms > kUpdateBudgetMs)
        state.SkipWithError("20 skeletons take more than 0.2 ms a frame");
}
BENCHMARK(SkeletonUpdate20)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Two drawings of the same frame timed in turn, frame after frame (each frame made ready
// untimed first), so that both see the same machine load, which goes first changing every
// frame so that neither always finds the caches as the other left them. On a shared machine a
// frame now and then takes far longer (the core was lent to someone else): a's cost against
// b's is the median of the frames' ratios, which such frames hardly move, where a ratio of sums
// follows them. Each one's median and least milliseconds are reported under its name, the
// ratio of the least beside them.
template <typename Prepare, typename DrawA, typename DrawB>
double compareInTurn(benchmark::State& state, Prepare&& prepare, const std::string& aName,
                     DrawA&& a, const std::string& bName, DrawB&& b) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& draw, size_t frame) {
        // Where the stack stands moves either side's cost by up to about 1 % (what lines up
        // with what in the caches), more than the difference looked for: each frame has it
        // moved by another whole number of cache lines, up to a page, both sides alike.
        const size_t shift = (frame * 64 * 37) % 4096;
        volatile char* pad = static_cast<char*>(alloca(shift + 64));
        pad[0] = 0;
        const auto t0 = Clock::now();
        draw();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    std::vector<double> aMs, bMs, ratios;
    size_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        double ta = 0, tb = 0;
        if (frame % 2 == 0) {
            ta = timed(a, frame);
            tb = timed(b, frame);
        } else {
            tb = timed(b, frame);
            ta = timed(a, frame);
        }
        ++frame;
        aMs.push_back(ta);
        bMs.push_back(tb);
        ratios.push_back(tb > 0 ? ta / tb : 0);
    }
    const double ratio = median(ratios);
    const double aMin = aMs.empty() ? 0 : *std::min_element(aMs.begin(), aMs.end());
    const double bMin = bMs.empty() ? 0 : *std::min_element(bMs.begin(), bMs.end());
    state.counters[aName + "_ms"] = median(aMs);
    state.counters[bName + "_ms"] = median(bMs);
    state.counters["ratio"] = ratio;
    state.counters[aName + "_min_ms"] = aMin;
    state.counters[bName + "_min_ms"] = bMin;
    state.counters["ratio_of_min"] = bMin > 0 ? aMin / bMin : 0;
    return ratio;
}

// A crowd, its triangles as the engine hands them over, and two plain SDL drawers on its
// renderer.
struct Setup {
    explicit Setup(const BenchAssets& assets)
        : crowd(assets, true), plainA(assets, crowd.sdl()), plainB(assets, crowd.sdl()) {}
    // The next frame: the crowd moves on, and its meshes are caught as posed.
    void nextFrame() {
        crowd.update();
        capture.restart();
        eng::visitTree(crowd.scene(), capture);
    }
    bool ready() const {
        return plainA.ready() && plainB.ready() && capture.meshes.size() == kSkeletons;
    }
    Crowd crowd;
    PlainMeshes plainA, plainB;
    Capture capture;
};

// The setup drawn from, or null (the state told why) when it could not be made.
std::unique_ptr<Setup> makeSetup(const BenchAssets& assets, benchmark::State& state) {
    auto setup = std::make_unique<Setup>(assets);
    setup->nextFrame();
    if (!setup->ready()) {
        state.SkipWithError("the crowd did not draw its meshes");
        return nullptr;
    }
    size_t triangles = 0;
    for (const auto& m : setup->capture.meshes) triangles += m.indices.size() / 3;
    state.counters["triangles"] = static_cast<double>(triangles);
    return setup;
}

void SkeletonDrawVsPlainSdl(benchmark::State& state) {
    BenchAssets assets;
    std::unique_ptr<Setup> s = makeSetup(assets, state);
    if (!s) return;
    const double ratio = compareInTurn(
        state, [&] { s->nextFrame(); }, "engine", [&] { s->crowd.draw(); }, "plain",
        [&] { s->plainA.draw(s->capture.meshes); });
    if (state.iterations() >= kJudgedRuns && ratio > kDrawBudget + kDrawResolution) {
        // The counters are not shown with an error: the figure goes into the message.
        const std::string why =
            "drawing costs " + std::to_string(ratio) + " times as much as plain SDL calls";
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(SkeletonDrawVsPlainSdl)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same plain calls twice, each with its own texture: how far from 1 the ratio strays when
// both sides do the same work (where each texture lies, the machine's load).
void SkeletonDrawPlainVsPlainSdl(benchmark::State& state) {
    BenchAssets assets;
    std::unique_ptr<Setup> s = makeSetup(assets, state);
    if (!s) return;
    compareInTurn(
        state, [&] { s->nextFrame(); }, "plain_a", [&] { s->plainA.draw(s->capture.meshes); },
        "plain_b", [&] { s->plainB.draw(s->capture.meshes); });
}
BENCHMARK(SkeletonDrawPlainVsPlainSdl)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
