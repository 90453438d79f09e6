// Particle systems: emission over time, lives, stop / reset / duration, where particles stay
// when things move, size changes, drawing, reproducibility, and bad emitter files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/asset_engine.h"
#include "engine/draw_recorder.h"
#include "engine/temp_assets.h"
#include "platform/core/layer.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"

namespace {

using eng::ParticleSystem;
using enginetest::DrawRecorder;
using enginetest::makeAssetEngine;
using enginetest::TempAssets;
using PositionType = eng::ParticleSystem::PositionType;

// Checks particle systems by running them a known number of frames and comparing the particle
// count, or what a recorder saw drawn, with figures worked out from the emitter's rate and life.
// Most tests call update directly with a fixed time step; the on-stage ones let the director run
// the frames, so pausing and removal from the parent come into play. The fixture holds an engine
// and one steady emitter. Tests that need a chosen seed release both and build their own engine,
// and the bad-file test uses neither. Counts rest on one particle a frame, each new one starting
// at age 0.
constexpr float kDt = 1.f / 60.f;
constexpr double kPi = 3.14159265358979323846;

// Calls update itself, so the system needs neither a scene nor a director. At 1/60 s a frame, a
// rate of 60 gives one particle a frame.
void step(ParticleSystem& sys, int frames) {
    for (int i = 0; i < frames; ++i) sys.update(kDt);
}

// Passes the system's current world transform, so a move made after the last update shows in the
// records. They are returned by value because the recorder ends with this call.
std::vector<enginetest::DrawRecord> drawn(ParticleSystem& sys) {
    DrawRecorder recorder;
    sys.draw(recorder, sys.nodeToWorldTransform());
    return recorder.records;
}

// The order of the members matters: the engine is built on the writable folder, and the emitter is
// loaded once the engine exists. Destruction runs the other way round.
class ParticlesTest : public ::testing::Test {
  protected:
    TempAssets writable_;
    std::unique_ptr<eng::Engine> engine_ = makeAssetEngine(GLIMMORA_TEST_FIXTURES, writable_);
    // One a frame, half a second (30 frames) of life.
    std::shared_ptr<ParticleSystem> steady_ = ParticleSystem::create("particles/steady.plist");
};

TEST_F(ParticlesTest, LoadsTheEmitterKeys) {
    ASSERT_FALSE(steady_->isEmpty());
    const eng::EmitterConfig& c = steady_->getConfig();
    EXPECT_EQ(c.maxParticles, 200);
    EXPECT_FLOAT_EQ(c.life, 0.5f);
    EXPECT_FLOAT_EQ(c.emissionRate, 60.f);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.f);
    EXPECT_FLOAT_EQ(c.rotationEnd, 90.f);
    EXPECT_EQ(c.blend, eng::BlendMode::Additive);
    EXPECT_EQ(steady_->getTexture()->name, "particles/dot.png");
    EXPECT_EQ(steady_->getTexture()->size, eng::Size(8, 4));
    EXPECT_TRUE(steady_->isActive());
    // Loading a good file logs nothing; the bad-file test counts on one line for each failure.
    EXPECT_EQ(engine_->events().logs.size(), 0u);
}

TEST_F(ParticlesTest, EmissionCountFollowsTheRateUntilLivesRunOut) {
    struct Case {
        float rate;
        int frames;
        size_t expected;
    };
    // The living settle at rate times life: 60 a second for 0.5 s is 30, so 45 frames still show
    // 30. A rate of 30 emits every other frame, 5 in 10 frames. At 600 a second 300 would be
    // alive, but the file's limit is 200.
    const Case cases[] = {
        {60, 1, 1},  {60, 10, 10},  {60, 29, 29}, {60, 30, 30},   {60, 45, 30},
        {30, 10, 5}, {120, 10, 20}, {600, 1, 10}, {600, 40, 200},  // capped by maxParticles
    };
    for (const Case& c : cases) {
        steady_->setEmissionRate(c.rate);
        // The cases share one system, so each must start from no particles.
        steady_->resetSystem();
        step(*steady_, c.frames);
        EXPECT_EQ(steady_->getParticleCount(), c.expected)
            << "rate " << c.rate << " after " << c.frames << " frames";
    }
}

TEST_F(ParticlesTest, ParticlesDieAfterTheirLife) {
    steady_->resetSystem();
    step(*steady_, 1);
    // Emission has to stop here, or each later frame would add a particle and hide the death of
    // the first.
    steady_->stopSystem();
    step(*steady_, 29);  // 29 frames of ageing: 1/60 s of its half second left
    EXPECT_EQ(steady_->getParticleCount(), 1u);
    // The 30th frame of ageing completes the half second, and the particle is gone in that same
    // frame.
    step(*steady_, 1);
    EXPECT_EQ(steady_->getParticleCount(), 0u);
}

TEST_F(ParticlesTest, StopLetsTheLivingOnesFinish) {
    steady_->resetSystem();
    step(*steady_, 20);
    steady_->stopSystem();
    EXPECT_FALSE(steady_->isActive());
    step(*steady_, 10);  // the first one has aged 29 frames
    EXPECT_EQ(steady_->getParticleCount(), 20u);
    step(*steady_, 1);
    EXPECT_EQ(steady_->getParticleCount(), 19u);
    // They were born one a frame and so die one a frame: 18 more frames take 19 down to 1.
    step(*steady_, 18);
    EXPECT_EQ(steady_->getParticleCount(), 1u);
    step(*steady_, 1);
    EXPECT_EQ(steady_->getParticleCount(), 0u);
    // A whole further life passes, to show that a stopped system does not start again by itself.
    step(*steady_, 30);
    EXPECT_EQ(steady_->getParticleCount(), 0u);
}

TEST_F(ParticlesTest, ResetClearsAndEmitsFromZero) {
    // No reset is needed first: a system is active as soon as it is created.
    step(*steady_, 20);
    steady_->stopSystem();
    step(*steady_, 5);
    steady_->resetSystem();
    EXPECT_TRUE(steady_->isActive());
    // Reset drops the living particles at once, where stop lets them finish.
    EXPECT_EQ(steady_->getParticleCount(), 0u);
    step(*steady_, 5);
    EXPECT_EQ(steady_->getParticleCount(), 5u);
}

TEST_F(ParticlesTest, EmissionEndsAfterTheDurationAndResetStartsItAgain) {
    steady_->setDuration(0.25f);
    steady_->resetSystem();
    // 0.25 s is 15 frames, so 15 particles are out when emission ends.
    step(*steady_, 15);
    EXPECT_FALSE(steady_->isActive());
    EXPECT_EQ(steady_->getParticleCount(), 15u);
    // After these frames the oldest particle has aged 24 of its 30 frames, so the count shows only
    // that nothing new came.
    step(*steady_, 10);
    EXPECT_EQ(steady_->getParticleCount(), 15u);
    steady_->resetSystem();
    // Reset also sets the duration back to its start: 15 frames emit, 5 do nothing, and none is
    // old enough to die.
    step(*steady_, 20);
    EXPECT_EQ(steady_->getParticleCount(), 15u);
    EXPECT_FALSE(steady_->isActive());
}

// Grouped particles follow both the system and its parent, Relative ones follow the parent but not
// the system's own move, and Free ones stay where they were born in the world.
TEST_F(ParticlesTest, LivingParticlesStayWhereTheirPositionTypeSays) {
    struct Case {
        PositionType type;
        bool moveParent;  // else the system moves
        eng::Vec2 expected;
    };
    // The system sits at (100, 100) in a parent at the origin; then either the system moves
    // by (100, 0) or the parent by (0, 50).
    const Case cases[] = {
        {PositionType::Grouped, false, {200, 100}},  {PositionType::Free, false, {100, 100}},
        {PositionType::Relative, false, {100, 100}}, {PositionType::Grouped, true, {100, 150}},
        {PositionType::Free, true, {100, 100}},      {PositionType::Relative, true, {100, 150}},
    };
    for (const Case& c : cases) {
        auto parent = eng::Node::create();
        auto sys = ParticleSystem::create("particles/steady.plist");
        parent->addChild(sys);
        sys->setPosition(100, 100);
        sys->setPositionType(c.type);
        sys->resetSystem();
        step(*sys, 1);  // one particle, not moved yet
        sys->stopSystem();
        if (c.moveParent) {
            parent->setPosition(0, 50);
        } else {
            sys->setPosition(200, 100);
        }
        // There is no update between the move and this drawing, so any shift comes from the
        // transforms alone and not from the particle's own speed.
        const auto records = drawn(*sys);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NEAR(records[0].centre().x, c.expected.x, 1e-3) << static_cast<int>(c.type);
        EXPECT_NEAR(records[0].centre().y, c.expected.y, 1e-3) << static_cast<int>(c.type);
    }
}

TEST_F(ParticlesTest, EndSizeChangeAppliesToNewParticles) {
    steady_->resetSystem();
    step(*steady_, 1);  // grows from 8 to 8
    steady_->setEndSize(20.f);
    // With no variance the end size is exactly 20, so the width below can be worked out.
    steady_->setEndSizeVar(0.f);
    EXPECT_FLOAT_EQ(steady_->getEndSize(), 20.f);
    step(*steady_, 1);  // grows from 8 to 20 over its life
    steady_->stopSystem();
    // The second particle has aged 15 of 30 frames: 8 + (20 - 8) / 2 = 14 wide. The first keeps
    // the end size of 8 it was born with.
    step(*steady_, 15);  // the new one is half way through its life
    auto records = drawn(*steady_);
    ASSERT_EQ(records.size(), 2u);
    // Sorted by width, so the checks do not depend on the order in which particles are drawn.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.dst.size.width < b.dst.size.width; });
    EXPECT_NEAR(records[0].dst.size.width, 8.f, 1e-3);
    EXPECT_NEAR(records[1].dst.size.width, 14.f, 1e-3);
    // The image keeps its 2:1 shape.
    EXPECT_NEAR(records[1].dst.size.height, 7.f, 1e-3);
}

TEST_F(ParticlesTest, DrawsEachParticleWithItsPlaceSizeTurnAndColour) {
    auto parent = eng::Node::create();
    parent->addChild(steady_);
    steady_->setPosition(300, 400);
    steady_->setScale(2.f);
    steady_->setOpacity(128);
    steady_->setPositionType(PositionType::Grouped);
    steady_->resetSystem();
    step(*steady_, 1);
    steady_->stopSystem();
    step(*steady_, 15);  // half its life: 15 units on, half faded, turned 45 degrees
    const auto records = drawn(*steady_);
    ASSERT_EQ(records.size(), 1u);
    const auto& r = records[0];
    EXPECT_EQ(r.texture, "particles/dot.png");
    EXPECT_EQ(r.src, eng::Rect(0, 0, 8, 4));
    // The rectangle keeps the unscaled size; the system's scale of 2 comes in through toWorld.
    EXPECT_NEAR(r.dst.size.width, 8.f, 1e-3);
    // The 15 units travelled are in the system's own space, so its scale doubles them in the
    // world.
    EXPECT_NEAR(r.centre().x, 300 + 2 * 15, 1e-2);
    EXPECT_NEAR(r.centre().y, 400, 1e-2);
    // The quad's right edge, scaled by 2 and turned clockwise: down and to the right.
    const eng::Vec2 edge = r.params.toWorld.apply({r.dst.maxX(), r.dst.midY()}) - r.centre();
    // The right edge is 4 from the centre, 8 after scaling. Half of the 90 degree turn is 45, and
    // y points up, so a clockwise turn makes the edge's y negative.
    EXPECT_NEAR(edge.x, 8 * std::cos(kPi / 4), 1e-2);
    EXPECT_NEAR(edge.y, -8 * std::sin(kPi / 4), 1e-2);
    // Alpha 0.5 of the particle times the system's 128.
    EXPECT_NEAR(r.params.opacity, 64, 1);
    // The start colour's green of 0.5 comes out as 128 of 255.
    EXPECT_EQ(r.params.tint, (eng::Color3B{255, 128, 0}));
    EXPECT_EQ(r.params.blend, eng::BlendMode::Additive);
}

TEST_F(ParticlesTest, TheSameSeedGivesTheSameParticles) {
    // Each run has an engine of its own, so its random draws start afresh from the seed. Only
    // copied records leave the lambda; the system and engine end with it.
    auto run = [](uint64_t seed) {
        TempAssets writable;
        auto engine = makeAssetEngine(GLIMMORA_TEST_FIXTURES, writable, seed);
        auto sys = ParticleSystem::create("particles/fountain.plist");
        step(*sys, 40);
        return drawn(*sys);
    };
    // The fixture's system goes before its engine, and both before a run builds another engine.
    steady_.reset();
    engine_.reset();
    const auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    // Guards against a comparison of nothing: the loop below would pass on an empty list.
    ASSERT_GT(a.size(), 30u);
    bool sameAsOtherSeed = a.size() == c.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].centre(), b[i].centre());
        EXPECT_EQ(a[i].dst, b[i].dst);
        EXPECT_EQ(a[i].params.opacity, b[i].params.opacity);
        EXPECT_EQ(a[i].params.tint, b[i].params.tint);
        // The flag starts true only if the sizes match, and it is tested first, so c[i] is never
        // read past its end.
        if (sameAsOtherSeed && !(a[i].centre() == c[i].centre())) sameAsOtherSeed = false;
    }
    EXPECT_FALSE(sameAsOtherSeed);
}

// Particles draw from a stream of their own: however many particles a run makes, the game's
// draws come out the same, and the particles' stream is not the game's.
TEST_F(ParticlesTest, ParticlesLeaveTheGamesRandomDrawsAlone) {
    auto run = [](int frames) {
        TempAssets writable;
        auto engine = makeAssetEngine(GLIMMORA_TEST_FIXTURES, writable, 7);
        auto sys = ParticleSystem::create("particles/fountain.plist");
        step(*sys, frames);
        // One further draw from each stream shows how far it has got: with equal seeds, equal
        // values mean equally many draws before.
        return std::pair{engine->random().next(), engine->particleRandom().next()};
    };
    steady_.reset();
    engine_.reset();
    // The run of 0 frames is the reference, with the same system loaded but never stepped.
    const auto none = run(0), some = run(40);
    EXPECT_EQ(some.first, none.first);
    // Shows that the 40 frames did draw random numbers; otherwise the check on the game's stream
    // would say little.
    EXPECT_NE(some.second, none.second);
    EXPECT_NE(none.first, none.second);
}

// Hidden, a system keeps its clock: as many particles live and the random source is drawn as
// often as when it is shown, so what follows is the same; only its particles stand still.
TEST_F(ParticlesTest, AHiddenSystemAgesAndEmitsAsAShownOneButItsParticlesStandStill) {
    struct Run {
        size_t alive;
        uint64_t nextDraw;
        std::vector<enginetest::DrawRecord> before, after;
    };
    auto run = [](bool hide) {
        TempAssets writable;
        auto engine = makeAssetEngine(GLIMMORA_TEST_FIXTURES, writable, 7);
        auto sys = ParticleSystem::create("particles/fountain.plist");
        step(*sys, 5);
        Run r;
        r.before = drawn(*sys);
        sys->setVisible(!hide);
        step(*sys, 3);
        // Both runs are visible again when drawn, so their records can be compared.
        sys->setVisible(true);
        r.after = drawn(*sys);
        r.alive = sys->getParticleCount();
        r.nextDraw = engine->particleRandom().next();
        return r;
    };
    steady_.reset();
    engine_.reset();
    const Run shown = run(false), hidden = run(true);
    ASSERT_GT(shown.before.size(), 2u);
    EXPECT_EQ(hidden.alive, shown.alive);
    // Equal next draws mean that the hidden frames took as many random numbers as the shown ones.
    EXPECT_EQ(hidden.nextDraw, shown.nextDraw);
    // The first particles are the oldest ones; the shown ones moved on, the hidden ones not.
    ASSERT_GE(hidden.after.size(), hidden.before.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(hidden.after[i].centre(), hidden.before[i].centre()) << i;
        EXPECT_NE(shown.after[i].centre(), shown.before[i].centre()) << i;
    }
}

// ---- on stage ----

class ParticlesOnStageTest : public ParticlesTest {
  protected:
    // The reset comes last, so the frame that brings the scene on stage does not count towards the
    // particles or the duration.
    void SetUp() override {
        engine_->director().runWithScene(scene_);
        scene_->addChild(steady_);
        engine_->director().mainLoop();  // the scene comes on stage
        steady_->resetSystem();
    }
    // Unlike step, this goes through the director, so the system is updated only as its scene
    // allows.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->director().mainLoop();
    }
    // Members of the base class are built first, so the engine is already there when the scene is
    // created.
    std::shared_ptr<eng::Scene> scene_ = eng::Scene::create();
};

TEST_F(ParticlesOnStageTest, UpdatesEveryFrameAndPausesWithItsScene) {
    frames(10);
    EXPECT_NEAR(static_cast<double>(steady_->getParticleCount()), 10.0, 1.0);
    engine_->director().pushScene(eng::Scene::create());
    frames(1);
    // The count to hold on to is taken one frame after the push, and the pause is judged from
    // there.
    const size_t atPush = steady_->getParticleCount();
    EXPECT_NEAR(static_cast<double>(atPush), 11.0, 1.0);
    frames(60);  // longer than a life: nothing emitted, nothing died
    EXPECT_EQ(steady_->getParticleCount(), atPush);
    engine_->director().popScene();
    // Two lives' worth of frames brings the count back to its steady 30, whatever it was during
    // the pause.
    frames(60);
    EXPECT_EQ(steady_->getParticleCount(), 30u);
}

TEST_F(ParticlesOnStageTest, AutoRemoveTakesTheFinishedSystemOffItsParent) {
    steady_->setDuration(0.1f);
    steady_->setAutoRemoveOnFinish(true);
    steady_->resetSystem();
    frames(33);  // emission over after 6 frames; the last particle lives 30 more
    EXPECT_EQ(steady_->getParent(), scene_.get());
    EXPECT_GT(steady_->getParticleCount(), 0u);
    // 38 frames in all is past the 6 of emission and 30 of life, so the last particle is gone.
    frames(5);
    // The fixture still holds a pointer to the system, so it can be asked for its parent after
    // leaving the scene.
    EXPECT_EQ(steady_->getParent(), nullptr);
}

TEST_F(ParticlesOnStageTest, StaysWhenNotAskedToRemoveItself) {
    // SetUp has just reset the system, so the short duration counts from 0 without another reset.
    steady_->setDuration(0.1f);
    frames(60);
    EXPECT_EQ(steady_->getParticleCount(), 0u);
    EXPECT_EQ(steady_->getParent(), scene_.get());
}

// ---- bad files ----

TEST(ParticlesBadFileTest, EachGivesOneLogLineAndAnEmptySystem) {
    static constexpr char kGarbage[] = "\x89\x00\xff\xfe garbage \x01\x02";
    const std::string good = TempAssets::readFixture("particles/steady.plist");
    // Makes a copy of the good file with the first match changed. A text that is not found fails
    // the test, since the case would otherwise run on an unchanged file. ASSERT cannot be used in
    // a lambda that returns a value.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", std::string(kGarbage, sizeof kGarbage - 1)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not a plist", "{\"maxParticles\": 10}"},
        {"root is an array", "<plist version=\"1.0\"><array><real>1</real></array></plist>"},
        {"number as text", replaced("<integer>200</integer>", "<string>lots</string>")},
        {"texture as number", replaced("<string>particles/dot.png</string>", "<real>3</real>")},
        {"life missing", replaced("<key>particleLifespan</key>", "<key>lifespan</key>")},
        {"negative count", replaced("<integer>200</integer>", "<integer>-5</integer>")},
        {"huge count", replaced("<integer>200</integer>", "<integer>99999999</integer>")},
        {"unknown emitter type", replaced("<integer>0</integer>", "<integer>2</integer>")},
        {"colour out of range", replaced("<key>startColorRed</key>\n    <real>1.0</real>",
                                         "<key>startColorRed</key>\n    <real>7.0</real>")},
    };
    TempAssets assets, writable;
    // The texture is in place, so a case fails for what is wrong in its file and not for a missing
    // image.
    assets.copyFixture("particles/dot.png");
    auto engine = makeAssetEngine(assets.root(), writable);
    for (const Case& c : cases) {
        const std::string file = std::string("bad/") + c.name + ".plist";
        assets.write(file, c.bytes);
        // One engine serves all cases and its log keeps growing, so each case counts from where
        // the last one ended.
        const size_t before = engine->events().logs.size();
        auto sys = ParticleSystem::create(file);
        ASSERT_NE(sys, nullptr) << c.name;
        EXPECT_TRUE(sys->isEmpty()) << c.name;
        // This must stop the test on failure, because the next line reads the last log entry.
        ASSERT_EQ(engine->events().logs.size(), before + 1) << c.name;
        EXPECT_NE(engine->events().logs.back().text.find(file), std::string::npos) << c.name;
        // An empty system still takes the usual calls: it can be reset, stepped and drawn, and
        // gives no particles.
        sys->resetSystem();
        step(*sys, 10);
        EXPECT_EQ(sys->getParticleCount(), 0u) << c.name;
        EXPECT_TRUE(drawn(*sys).empty()) << c.name;
    }
    const size_t before = engine->events().logs.size();
    // A file that does not exist is handled like a broken one: an empty system and one log line.
    EXPECT_TRUE(ParticleSystem::create("no such file.plist")->isEmpty());
    EXPECT_EQ(engine->events().logs.size(), before + 1);
}

}  // namespace
