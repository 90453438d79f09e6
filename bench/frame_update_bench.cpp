// One frame's update of a busy scene: 2,000 nodes, 500 running actions (moves, sequences,
// spawns, all kept alive by repeat-forever) and 100 timers, through Director::mainLoop with
// the null renderer (which draws nothing, so the frame skips the draw walk). Budget: under
// 20 us a frame on one core, update and draw walk together.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/actions/actions.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"

namespace {

using namespace eng;

constexpr int kLayers = 20;
constexpr int kNodesPerLayer = 99;  // + the layers and the scene: about 2,000 nodes
constexpr int kActions = 500;
constexpr int kTimers = 100;

// The remainder of i picks one of four action kinds, so the indices 0 to 499 give 125 of each. The
// branches differ in length and nesting, which keeps the 500 actions from all finishing a cycle on
// the same frame: case 0 takes 1 s, case 2 takes 1.2 s.
ActionPtr makeAction(int i) {
    switch (i % 4) {
        case 0:
            return RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, {40, 0}), MoveBy::create(0.5f, {-40, 0})));
        case 1:
            return RepeatForever::create(RotateBy::create(1.f, 90));
        case 2:
            return RepeatForever::create(Sequence::create(
                DelayTime::create(0.2f), ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.f),
                CallFunc::create([] {}), FadeTo::create(0.2f, 128), FadeTo::create(0.2f, 255)));
        default:
            return RepeatForever::create(
                Spawn::create(JumpBy::create(0.8f, {0, 0}, 20, 2), FadeTo::create(0.8f, 200)));
    }
}

void BM_FrameUpdate(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "glimmora-bench-XXXXXX").string();
    // mkdtemp rewrites the six X characters in place, so it needs the string's writable buffer.
    // SkipWithError does not leave the function, hence the return.
    if (!::mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = tmpl + "/";
    {
        EngineOptions o;
        o.assetRoot = dir;
        o.writablePath = dir;
        o.quietLog = true;
        Engine engine(o);
        auto scene = Scene::create();
        int made = 0, timers = 0;
        for (int l = 0; l < kLayers; ++l) {
            auto layer = Layer::create();
            scene->addChild(layer, l);
            NodePtr holder = layer;
            for (int i = 0; i < kNodesPerLayer; ++i) {
                auto s = Sprite::create("sprite" + std::to_string(i % 8) + ".png");
                s->setPosition(float(i * 7 % 768), float(i * 13 % 1024));
                s->setZOrder(i % 3 - 1);
                // Every tenth sprite starts a small sub-tree, so the tree has some depth.
                holder->addChild(s);
                // Sprites hang in chains of ten: 0 goes under the layer, 1 under 0, and so on to
                // 9, after which 10 starts again at the layer. The last chain, 90 to 98, has nine.
                holder = (i % 10 == 9) ? NodePtr(layer) : NodePtr(s);
                // made advances only when an action is started, so skipping every fourth sprite
                // drops no action kind. A layer starts up to 75 actions, and the limit of 500 is
                // reached in the seventh layer.
                if (made < kActions && (i % 4 != 3)) s->runAction(makeAction(made++));
                if (timers < kTimers && i % 20 == 0) {
                    // Intervals cycle through 0, 0.1 and 0.2 s. Five sprites per layer qualify (0,
                    // 20, 40, 60, 80), so all 20 layers are needed to reach 100 timers.
                    const float interval = (timers % 3) * 0.1f;
                    s->schedule(
                        "t", [s = s.get()](float) { s->setOpacity(s->getOpacity()); }, interval);
                    ++timers;
                }
            }
        }
        Director& d = engine.director();
        d.runWithScene(scene);
        // Five untimed frames keep first-frame work out of the measurement.
        for (int i = 0; i < 5; ++i) d.mainLoop();
        for (auto _ : state) d.mainLoop();
        state.counters["actions"] = double(made);
        state.counters["timers"] = double(timers);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
