// The particle update budget: 20 systems of 200 living particles each must step in under
// 10 us a frame on one core (a busy room shows a handful of bursts at once).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/particles/particle_system.h"

namespace {

// A fountain with variances on every key, kept full at 200 particles (rate x life > 200).
constexpr const char* kEmitter = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>200</integer>
<key>duration</key><real>-1</real>
<key>particleLifespan</key><real>1.0</real>
<key>particleLifespanVariance</key><real>0.2</real>
<key>emissionRate</key><real>300</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>45</real>
<key>speed</key><real>120</real><key>speedVariance</key><real>40</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-200</real>
<key>sourcePositionVariancex</key><real>10</real><key>sourcePositionVariancey</key><real>10</real>
<key>startParticleSize</key><real>16</real><key>startParticleSizeVariance</key><real>4</real>
<key>finishParticleSize</key><real>4</real><key>finishParticleSizeVariance</key><real>2</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>
<key>startColorBlue</key><real>0.4</real><key>startColorAlpha</key><real>1</real>
<key>startColorVarianceGreen</key><real>0.2</real>
<key>finishColorAlpha</key><real>0</real>
<key>rotationStart</key><real>0</real><key>rotationStartVariance</key><real>90</real>
<key>rotationEnd</key><real>180</real><key>rotationEndVariance</key><real>90</real>
<key>textureFileName</key><string>spark.png</string>
</dict></plist>
)";

// Only the stepping in the state loop is timed; the folder, the engine, the twenty systems and
// their warm-up are set up before it.
void BM_Update20SystemsOf200(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "glimmora-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Added only now because mkdtemp needs its template to end in the six X's, which it replaces
    // in place. File names are then appended directly.
    dir += "/";
    // The unnamed stream closes at the end of this statement, so the whole plist is on disk before
    // create() asks for it.
    std::ofstream(dir + "burst.plist") << kEmitter;
    {
        eng::EngineOptions options;
        options.assetRoot = dir;
        options.writablePath = dir;
        options.quietLog = true;
        eng::Engine engine(options);
        // Declared after the engine, so the systems and their parent are released before it, and
        // the block ends before the folder is deleted.
        std::vector<std::shared_ptr<eng::ParticleSystem>> systems;
        auto parent = eng::Node::create();
        for (int i = 0; i < 20; ++i) {
            systems.push_back(eng::ParticleSystem::create("burst.plist"));
            systems.back()->setPosition(30.f * i, 500.f);
            parent->addChild(systems.back());
        }
        // Two seconds: every pool is full and particles die and are reborn each frame.
        for (int frame = 0; frame < 120; ++frame) {
            // At 300 a second the 200 places fill in about 0.67 s, and no particle lives beyond
            // 1.2 s, so the first generation is gone by 1.87 s.
            for (auto& s : systems) s->update(1.f / 60.f);
        }
        size_t particles = 0;
        for (auto _ : state) {
            // Reset each frame, so the counter below reports the last frame's total, 4,000 when
            // every pool is full, and not a running sum.
            particles = 0;
            for (auto& s : systems) {
                // Called directly with a fixed step: no scene runs, so the director's work stays
                // out of the timing.
                s->update(1.f / 60.f);
                particles += s->getParticleCount();
            }
            benchmark::DoNotOptimize(particles);
        }
        state.counters["particles"] = static_cast<double>(particles);
    }
    // With an error code, a failed clean-up does not throw.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// One iteration steps all twenty systems, so 10 us means 2.5 ns per particle.
BENCHMARK(BM_Update20SystemsOf200)->Unit(benchmark::kMicrosecond);

}  // namespace
