// Work that must grow in proportion to its size. TeardownIsLinear removes a running layer of
// n sprites, each with an action and a timer, among as many other targets: 8,000 sprites in
// under 2 ms, and twice the sprites in at most 2.2 times that. SkeletonChainOpens opens a
// skeleton whose 100,000 bones make one chain, in under 0.5 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "platform/actions/actions.h"
#include "platform/core/layer.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"
#include "platform/skeleton/skeleton_node.h"

namespace {

constexpr double kTeardownBudgetMs = 2;  // for 8,000 sprites
constexpr double kTeardownGrowth = 2.2;  // twice the sprites: at most this many times the time
constexpr int kChainBones = 100000;
constexpr double kChainBudgetS = 0.5;

using Clock = std::chrono::steady_clock;

eng::EngineOptions quietOptions(const BenchFolder& folder) {
    eng::EngineOptions o;
    o.assetRoot = folder.root();
    o.writablePath = folder.root();
    o.quietLog = true;
    return o;
}

eng::NodePtr spritesWithWork(int n) {
    auto layer = eng::Layer::create();
    for (int i = 0; i < n; ++i) {
        auto s = eng::Sprite::create();
        layer->addChild(s);
        s->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.f, 90)));
        s->schedule(
            "tick", [](float) {}, 0.5f);
    }
    return layer;
}

// Milliseconds to remove (and so destroy) a running layer of n sprites with an action and a
// timer each, while as many other sprites keep theirs; the median of a few runs.
double teardownMs(const BenchFolder& folder, int n) {
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run) {
        eng::Engine engine(quietOptions(folder));
        auto scene = eng::Scene::create();
        scene->addChild(spritesWithWork(n));  // the others
        eng::NodePtr layer = spritesWithWork(n);
        scene->addChild(layer);
        engine.director().runWithScene(scene);
        engine.director().mainLoop();
        eng::Node* raw = layer.get();
        layer.reset();
        const auto t0 = Clock::now();
        scene->removeChild(raw);
        const auto t1 = Clock::now();
        runs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void TeardownIsLinear(benchmark::State& state) {
    BenchFolder folder;
    double small = 0, large = 0;
    for (auto _ : state) {
        small = teardownMs(folder, 8000);
        large = teardownMs(folder, 16000);
    }
    state.counters["ms_8000"] = small;
    state.counters["ms_16000"] = large;
    state.counters["growth"] = small > 0 ? large / small : 0;
    std::fprintf(stderr, "teardown: 8,000 sprites %.2f ms, 16,000 sprites %.2f ms (%.2fx)\n", small,
                 large, small > 0 ? large / small : 0);
    if (small >= kTeardownBudgetMs) state.SkipWithError("8,000 sprites take 2 ms or more to go");
    if (large > kTeardownGrowth * small)
        state.SkipWithError("twice the sprites take more than 2.2 times as long to go");
}
BENCHMARK(TeardownIsLinear)->Unit(benchmark::kMillisecond)->Iterations(3);

// One chain: each bone the child of the one before.
void writeChain(const BenchFolder& folder, int bones) {
    std::ofstream json(folder.root() + "chain.json");
    json << R"({"skeleton": {"spine": "4.1.00"}, "bones": [{"name": "b0"})";
    for (int i = 1; i < bones; ++i)
        json << ",\n{\"name\": \"b" << i << "\", \"parent\": \"b" << i - 1
             << "\", \"length\": 2, \"rotation\": 0.1, \"x\": 1}";
    json << R"(], "slots": [{"name": "tip", "bone": "b)" << bones - 1 << R"("}]})";
    std::ofstream(folder.root() + "chain.atlas") << "chain.png\nsize: 4,4\nformat: RGBA8888\n"
                                                    "filter: Linear,Linear\nrepeat: none\n";
}

void SkeletonChainOpens(benchmark::State& state) {
    BenchFolder folder;
    writeChain(folder, kChainBones);
    eng::Engine engine(quietOptions(folder));
    size_t bones = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto node = eng::SkeletonNode::create("chain.json", "chain.atlas");
        seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        bones = node->getData() ? node->getData()->bones().size() : 0;
        state.SetIterationTime(seconds);
    }
    state.counters["bones"] = static_cast<double>(bones);
    state.counters["s"] = seconds;
    if (bones != kChainBones) state.SkipWithError("the chain did not load");
    if (seconds >= kChainBudgetS) state.SkipWithError("the chain takes 0.5 s or more to open");
}
BENCHMARK(SkeletonChainOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
