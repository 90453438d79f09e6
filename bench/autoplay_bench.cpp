// The autoplay's budgets. AutoplayTwentyLevels plays a fresh install through all twenty
// levels headless with drawing off: its game time over the CPU time of the thread that plays
// must be at least 1,000; the process's peak resident memory under 100 MB; the resident memory
// after level 20 within 5 % of that after level 2. HallFrameAtLevelTwenty: a hall frame of
// level 20, the autoplay's look and decision included, under 17 us on average.
// HallNodesStayFlat: the hall's node count after level 20's last customer within 5 % of its
// count after the first.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "main/autoplay/autoplay.h"
#include "main/driver/driver.h"
#include "platform/core/layer.h"
#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace {

constexpr double kMinSpeed = 1000;  // game seconds per CPU second
constexpr double kMaxPeakMb = 100;
constexpr double kMaxGrowth = 0.05;  // of the resident memory after level 2
constexpr double kMaxHallFrameUs = 17;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0 && line[std::string(field).size()] == ':')
            return std::stod(line.substr(std::string(field).size() + 1)) / 1024.0;
    return 0;
}

// The peak so far is forgotten: the run's own peak is measured, not the earlier benchmarks'.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A fresh game on its own folder, launched; levels up to `first` unlocked.
std::unique_ptr<glimmora::Driver> freshGame(const BenchFolder& folder, int first) {
    glimmora::DriverOptions o;
    o.dataFolder = folder.root();
    o.quietLog = true;
    o.launch = false;
    auto driver = std::make_unique<glimmora::Driver>(o);
    if (first > 1) driver->engine().store().setIntegerForKey("EnableLevel", first);
    driver->execute("launch");
    return driver;
}

bool inHall(eng::Engine& engine) {
    const eng::Scene* scene = engine.director().getRunningScene();
    return scene && std::string(scene->layerClassName()) == "Hall";
}

void AutoplayTwentyLevels(benchmark::State& state) {
    for (auto _ : state) {
        BenchFolder folder;
        resetPeak();
        auto driver = freshGame(folder, 1);
        eng::Engine& engine = driver->engine();
        double rss2 = 0, rss20 = 0;
        glimmora::autoplay::AutoplayOptions o;
        o.watch = [&](glimmora::autoplay::Moment m, const glimmora::autoplay::LevelReport& r) {
            // Both on the level map, the level's hall gone: what stays is what play left.
            if (m != glimmora::autoplay::Moment::LevelLeft) return;
            if (r.level == 2) rss2 = statusMb("VmRSS");
            if (r.level == 20) rss20 = statusMb("VmRSS");
        };
        const double cpu0 = threadCpuSeconds(), game0 = engine.director().getTotalTime();
        const auto result = glimmora::autoplay::autoplay(
            engine, [&engine] { return engine.director().mainLoop(), true; }, o);
        const double cpu = threadCpuSeconds() - cpu0;
        const double game = engine.director().getTotalTime() - game0;
        if (!result.ok) {
            state.SkipWithError(("the autoplay failed: " + result.error).c_str());
            return;
        }
        const double peak = statusMb("VmHWM");
        const double growth = rss2 > 0 ? (rss20 - rss2) / rss2 : 0;
        state.counters["game_s"] = game;
        state.counters["cpu_s"] = cpu;
        state.counters["speed"] = game / cpu;
        state.counters["rss_level2_mb"] = rss2;
        state.counters["rss_level20_mb"] = rss20;
        state.counters["growth_pct"] = growth * 100;
        state.counters["peak_mb"] = peak;
        std::fprintf(stderr,
                     "twenty levels: %.0f s of game time in %.2f s of CPU time (%.0fx); resident "
                     "%.1f MB after level 2, %.1f MB after level 20 (%+.1f %%), peak %.1f MB\n",
                     game, cpu, game / cpu, rss2, rss20, growth * 100, peak);
        if (game / cpu < kMinSpeed) state.SkipWithError("game time / CPU time below 1000");
        if (peak >= kMaxPeakMb) state.SkipWithError("peak resident memory of 100 MB or more");
        if (growth > kMaxGrowth)
            state.SkipWithError("resident memory after level 20 more than 5 % above level 2");
    }
}
BENCHMARK(AutoplayTwentyLevels)->Unit(benchmark::kSecond)->Iterations(1);

void HallFrameAtLevelTwenty(benchmark::State& state) {
    for (auto _ : state) {
        BenchFolder folder;
        auto driver = freshGame(folder, 20);
        eng::Engine& engine = driver->engine();
        double hallCpu = 0, mark = threadCpuSeconds();
        long hallFrames = 0;
        // A frame's cost runs from the end of the frame before: the autoplay's look and
        // decision in between, then the frame itself.
        auto runFrame = [&] {
            const bool hall = inHall(engine);
            engine.director().mainLoop();
            const double now = threadCpuSeconds();
            if (hall) {
                hallCpu += now - mark;
                ++hallFrames;
            }
            mark = now;
            return true;
        };
        glimmora::autoplay::AutoplayOptions o;
        o.first = o.last = 20;
        const auto result = glimmora::autoplay::autoplay(engine, runFrame, o);
        if (!result.ok) {
            state.SkipWithError(("the autoplay failed: " + result.error).c_str());
            return;
        }
        const double us = hallFrames ? hallCpu / static_cast<double>(hallFrames) * 1e6 : 0;
        state.counters["hall_frames"] = static_cast<double>(hallFrames);
        state.counters["hall_frame_us"] = us;
        std::fprintf(stderr, "level 20: %ld hall frames, %.2f us each\n", hallFrames, us);
        if (us >= kMaxHallFrameUs) state.SkipWithError("a level-20 hall frame costs 17 us or more");
    }
}
BENCHMARK(HallFrameAtLevelTwenty)->Unit(benchmark::kSecond)->Iterations(1);

size_t nodesUnder(const eng::Node& n) {
    size_t count = 1;
    for (const eng::NodePtr& c : n.getChildren()) count += nodesUnder(*c);
    return count;
}

// The hall keeps nothing nobody sees: its tree after the last customer of level 20 is within
// 5 % of its size after the first.
void HallNodesStayFlat(benchmark::State& state) {
    for (auto _ : state) {
        BenchFolder folder;
        auto driver = freshGame(folder, 20);
        eng::Engine& engine = driver->engine();
        std::vector<size_t> counts;  // after each customer served
        glimmora::autoplay::AutoplayOptions o;
        o.first = o.last = 20;
        o.say = [&](const std::string& line) {
            if (line.find("customer served") == std::string::npos || !inHall(engine)) return;
            counts.push_back(nodesUnder(*engine.director().getRunningScene()));
        };
        const auto result = glimmora::autoplay::autoplay(
            engine, [&engine] { return engine.director().mainLoop(), true; }, o);
        if (!result.ok || counts.size() < 2) {
            state.SkipWithError(("the autoplay failed: " + result.error).c_str());
            return;
        }
        const double first = double(counts.front()), last = double(counts.back());
        std::string series;
        for (size_t c : counts) series += " " + std::to_string(c);
        std::fprintf(stderr, "level 20's hall, nodes after each customer:%s\n", series.c_str());
        state.counters["nodes_first"] = first;
        state.counters["nodes_last"] = last;
        state.counters["growth_pct"] = (last - first) / first * 100;
        if (last > first * 1.05)
            state.SkipWithError("the hall's tree grows by more than 5 % over level 20");
    }
}
BENCHMARK(HallNodesStayFlat)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
