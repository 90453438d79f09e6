// Emitter files as the particle editor writes them (tests/fixtures/particles/editor): radius
// emitters, radial and tangential accelerations, blend functions, textures beside the file,
// under the asset root or embedded in it, and a life of 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/asset_engine.h"
#include "engine/draw_recorder.h"
#include "engine/temp_assets.h"
#include "platform/core/layer.h"
#include "platform/data/plist.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"

namespace {

using eng::BlendMode;
using eng::ParticleSystem;
using eng::Vec2;
using enginetest::DrawRecorder;
using enginetest::makeAssetEngine;
using enginetest::TempAssets;

constexpr float kDt = 1.f / 60.f;
constexpr double kPi = 3.14159265358979323846;

void step(ParticleSystem& sys, int frames) {
    for (int i = 0; i < frames; ++i) sys.update(kDt);
}

std::vector<Vec2> centres(ParticleSystem& sys) {
    DrawRecorder recorder;
    sys.draw(recorder, sys.nodeToWorldTransform());
    std::vector<Vec2> out;
    for (const auto& r : recorder.records) out.push_back(r.centre());
    return out;
}

// Steps until the first particle is out, then stops emitting: one particle of age 0.
void emitOne(ParticleSystem& sys) {
    sys.resetSystem();
    for (int i = 0; i < 600 && sys.getParticleCount() == 0; ++i) sys.update(kDt);
    ASSERT_EQ(sys.getParticleCount(), 1u);
    sys.stopSystem();
}

class ParticleEditorTest : public ::testing::Test {
  protected:
    std::shared_ptr<ParticleSystem> load(const std::string& name) {
        auto sys = ParticleSystem::create("particles/editor/" + name);
        EXPECT_FALSE(sys->isEmpty()) << name;
        sys->setPositionType(ParticleSystem::PositionType::Grouped);
        return sys;
    }
    size_t logs() const { return engine_->events().logs.size(); }

    TempAssets writable_;
    std::unique_ptr<eng::Engine> engine_ = makeAssetEngine(GLIMMORA_TEST_FIXTURES, writable_);
};

// Radius 100 shrinking to 20 over the one-second life, turning 90 degrees a second from angle
// 0; the editor shows angle a on the far side of the origin, so the first particle starts at
// (-100, 0). The file's position variance of 30 does not apply to radius emitters.
TEST_F(ParticleEditorTest, RadiusEmitterCirclesItsOriginFromStartToEndRadius) {
    auto sys = load("radius.plist");
    EXPECT_EQ(sys->getConfig().mode, eng::EmitterConfig::Mode::Radius);
    EXPECT_EQ(sys->getConfig().blend, BlendMode::Additive);
    emitOne(*sys);
    for (const int frames : {0, 15, 30, 45}) {
        SCOPED_TRACE(frames);
        if (frames > 0) step(*sys, 15);
        const double age = frames / 60.0;
        const double angle = 90.0 * age * kPi / 180.0, radius = 100.0 - 80.0 * age;
        const auto at = centres(*sys);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0].x, -std::cos(angle) * radius, 1e-2);
        EXPECT_NEAR(at[0].y, -std::sin(angle) * radius, 1e-2);
    }
    EXPECT_EQ(logs(), 0u);
}

// 1000 a second up to 200, start radius 100 +- 20, end 10 +- 5, over a 2 s life, any angle.
TEST_F(ParticleEditorTest, RadiusEmitterCountAndSpreadFollowTheVariances) {
    auto sys = load("spread.plist");
    sys->resetSystem();
    step(*sys, 6);
    EXPECT_EQ(sys->getParticleCount(), 100u);
    step(*sys, 6);
    ASSERT_EQ(sys->getParticleCount(), 200u);
    sys->stopSystem();
    struct Case {
        int laterFrames;
        double minRadius, maxRadius;  // from the ages (0 to 11 frames apart) and the variances
    };
    const Case cases[] = {{0, 100 - 20 - 75 * (11 / 60.0) / 2, 120},
                          {60, 80 - 75 * (71 / 60.0) / 2, 120 - 105 * 1.0 / 2}};
    for (const Case& c : cases) {
        step(*sys, c.laterFrames);
        const auto at = centres(*sys);
        ASSERT_EQ(at.size(), 200u);
        int quadrant[4] = {0, 0, 0, 0};
        for (const Vec2 p : at) {
            const double r = p.length();
            EXPECT_GE(r, c.minRadius - 1e-3) << c.laterFrames;
            EXPECT_LE(r, c.maxRadius + 1e-3) << c.laterFrames;
            ++quadrant[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)];
        }
        for (const int n : quadrant) EXPECT_GT(n, 20) << "angles all round " << c.laterFrames;
    }
}

// Where a particle leaving the origin at 100 units a second along +x is after the given
// frames, pushed away from the origin (radial) and around it counter-clockwise (tangential)
// in units/s^2: the law integrated in fine steps, as a reference for the frame by frame run.
Vec2 pushedPath(float radialAccel, float tangentialAccel, int frames) {
    Vec2 p, v(100, 0);
    for (int k = 0; k < frames * 100; ++k) {
        const float len = p.length();
        const Vec2 radial = len > 0 ? p * (1.f / len) : Vec2();
        const Vec2 accel = radial * radialAccel + Vec2(-radial.y, radial.x) * tangentialAccel;
        v = v + accel * (kDt / 100);
        p = p + v * (kDt / 100);
    }
    return p;
}

double degrees(double y, double x) {
    return std::atan2(y, x) * 180 / kPi;
}

// 100 units a second along +x, pushed away from the origin at 60 and around it
// (counter-clockwise) at 40 units/s^2.
TEST_F(ParticleEditorTest, GravityEmitterAppliesRadialAndTangentialAcceleration) {
    auto sys = load("accel.plist");
    EXPECT_EQ(sys->getConfig().blend, BlendMode::Multiply);
    emitOne(*sys);
    int frames = 0;
    for (const int until : {30, 60, 120}) {
        step(*sys, until - frames);
        frames = until;
        const Vec2 p = pushedPath(60, 40, until);
        const auto at = centres(*sys);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_NEAR(at[0].x, p.x, 2.0) << until;
        EXPECT_NEAR(at[0].y, p.y, 2.0) << until;
        EXPECT_GT(at[0].y, 1.0) << "turned counter-clockwise " << until;
    }
    // Without the accelerations it would be at x = 200 after two seconds.
    EXPECT_GT(pushedPath(60, 40, 120).x, 230);
}

// The file's value with each key's value replaced, as the editor would have saved it.
std::string withValues(std::string file,
                       const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        const size_t at = file.find("<key>" + key + "</key>");
        EXPECT_NE(at, std::string::npos) << key;
        if (at == std::string::npos) continue;
        const size_t open = file.find('>', file.find('<', at + key.size() + 11)) + 1;
        const size_t close = file.find('<', open);
        file.replace(open, close - open, value);
    }
    return file;
}

// 200 particles at once, each drawing its push or turn rate from the variance: after half a
// second each shows a measure between what the two ends of the range give, and together they
// reach both ends.
TEST(ParticleVarianceTest, TurnsAndPushesSpreadBetweenTheEndsOfTheirRange) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<std::pair<std::string, std::string>> values;
        double (*measure)(Vec2);
        double low, high, slack;  // the measure at the two ends of the range
    };
    const std::vector<std::pair<std::string, std::string>> burst = {{"emissionRate", "12000"},
                                                                    {"maxParticles", "200"}};
    const auto plus = [&burst](std::vector<std::pair<std::string, std::string>> more) {
        more.insert(more.begin(), burst.begin(), burst.end());
        return more;
    };
    const Case cases[] = {
        // Pushed out at 60 +- 60 along their way: only how far they got differs.
        {"radial", "accel.plist",
         plus({{"radialAccelVariance", "60"}, {"tangentialAcceleration", "0"}}),
         [](Vec2 p) { return double(p.x); }, pushedPath(0, 0, 30).x, pushedPath(120, 0, 30).x, 2.0},
        // Pushed round at 40 +- 40: how far they turned off +x (degrees) differs.
        {"tangential", "accel.plist",
         plus({{"radialAcceleration", "0"}, {"tangentialAccelVariance", "40"}}),
         [](Vec2 p) { return degrees(p.y, p.x); }, 0,
         degrees(pushedPath(0, 80, 30).y, pushedPath(0, 80, 30).x), 1.5},
        // Turning at 90 +- 90 degrees a second from the far side of the origin.
        {"turn rate", "radius.plist", plus({{"rotatePerSecondVariance", "90"}}),
         [](Vec2 p) { return degrees(-p.y, -p.x); }, 0, 90, 1e-2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempAssets assets, writable;
        const std::string file = std::string("particles/editor/") + c.file;
        assets.write(file, withValues(TempAssets::readFixture(file), c.values));
        assets.copyFixture("particles/spark.png");
        assets.copyFixture("particles/editor/spark.png");
        auto engine = makeAssetEngine(assets.root(), writable);
        auto sys = ParticleSystem::create(file);
        sys->setPositionType(ParticleSystem::PositionType::Grouped);
        sys->resetSystem();
        step(*sys, 1);
        ASSERT_EQ(sys->getParticleCount(), 200u);
        sys->stopSystem();
        step(*sys, 30);
        double least = 1e9, most = -1e9;
        for (const Vec2 p : centres(*sys)) {
            const double m = c.measure(p);
            EXPECT_GE(m, c.low - c.slack);
            EXPECT_LE(m, c.high + c.slack);
            least = std::min(least, m), most = std::max(most, m);
        }
        const double tenth = (c.high - c.low) / 10;
        EXPECT_LT(least, c.low + tenth) << "nothing near the low end";
        EXPECT_GT(most, c.high - tenth) << "nothing near the high end";
        EXPECT_TRUE(engine->events().logs.empty());
    }
}

TEST_F(ParticleEditorTest, YFlippedFilesMirrorTheParticlesTopToBottom) {
    TempAssets assets;
    std::string file = TempAssets::readFixture("particles/editor/accel.plist");
    const std::string key = "<key>yCoordFlipped</key>\n\t<integer>1</integer>";
    ASSERT_NE(file.find(key), std::string::npos);
    file.replace(file.find(key), key.size(), "<key>yCoordFlipped</key>\n\t<integer>-1</integer>");
    assets.write("flipped.plist", file);
    assets.copyFixture("particles/spark.png");
    auto engine = makeAssetEngine(assets.root(), writable_);
    auto sys = ParticleSystem::create("flipped.plist");
    ASSERT_TRUE(sys->getConfig().yFlipped);
    emitOne(*sys);
    step(*sys, 60);
    const auto at = centres(*sys);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_LT(at[0].y, -1.0);
}

TEST(ParticleBlendTest, BlendFunctionsPickTheNearestDrawingMode) {
    struct Case {
        int src, dst;
        BlendMode mode;
        bool exact;
    };
    const Case cases[] = {
        {770, 771, BlendMode::Normal, true},   {1, 771, BlendMode::Normal, true},
        {770, 1, BlendMode::Additive, true},   {1, 1, BlendMode::Additive, true},
        {774, 771, BlendMode::Multiply, true}, {774, 0, BlendMode::Multiply, true},
        {0, 768, BlendMode::Multiply, true},   {1, 769, BlendMode::Additive, false},
        {772, 1, BlendMode::Additive, false},  {775, 773, BlendMode::Normal, false},
    };
    for (const Case& c : cases) {
        const std::string text =
            "<plist><dict><key>maxParticles</key><integer>5</integer>"
            "<key>particleLifespan</key><real>1</real>"
            "<key>textureFileName</key><string>a.png</string>"
            "<key>blendFuncSource</key><integer>" +
            std::to_string(c.src) + "</integer><key>blendFuncDestination</key><integer>" +
            std::to_string(c.dst) + "</integer></dict></plist>";
        const auto root = eng::plist::parseString(text);
        ASSERT_TRUE(root);
        std::string error, note;
        const auto config = eng::EmitterConfig::fromPlist(*root, error, &note);
        ASSERT_TRUE(config) << error;
        EXPECT_EQ(config->blend, c.mode) << c.src << ", " << c.dst;
        EXPECT_EQ(note.empty(), c.exact) << c.src << ", " << c.dst << ": " << note;
        if (!c.exact) {
            EXPECT_NE(note.find(std::to_string(c.src)), std::string::npos);
        }
    }
}

TEST_F(ParticleEditorTest, TextureComesFromBesideTheFileTheRootOrTheFileItself) {
    struct Case {
        const char* file;
        std::string texture;
        eng::Size size;
        bool embedded;
    };
    const Case cases[] = {
        {"radius.plist", "particles/editor/spark.png", {16, 16}, false},  // beside the file
        {"accel.plist", "particles/spark.png", {8, 8}, false},            // under the root
        {"embedded.plist", "particles/editor/embedded.plist:textureImageData", {4, 2}, true},
        {"embedded_zlib.plist",
         "particles/editor/embedded_zlib.plist:textureImageData",
         {4, 2},
         true},
        {"embedded_raw.plist",
         "particles/editor/embedded_raw.plist:textureImageData",
         {4, 2},
         true},
        {"embedded_tiff.plist",
         "particles/editor/embedded_tiff.plist:textureImageData",
         {3, 5},
         true},
        // A TIFF file: read by the loader and decoded from memory like an embedded one.
        {"tiff/named_tiff.plist", "particles/editor/tiff/blue.tiff", {3, 5}, true},
    };
    for (const Case& c : cases) {
        auto sys = load(c.file);
        const eng::TexturePtr& tex = sys->getTexture();
        ASSERT_NE(tex, nullptr) << c.file;
        EXPECT_EQ(tex->name, c.texture) << c.file;
        EXPECT_EQ(tex->size, c.size) << c.file;
        EXPECT_FALSE(tex->missing) << c.file;
        EXPECT_EQ(tex->encoded != nullptr, c.embedded) << c.file;
    }
    EXPECT_EQ(logs(), 0u);
}

TEST(ParticleTextureTest, AFileBesideTheEmitterWinsOverTheEmbeddedImage) {
    TempAssets assets, writable;
    assets.copyFixture("particles/editor/embedded.plist");
    assets.write("particles/editor/not_beside.png",
                 TempAssets::readFixture("particles/editor/spark.png"));
    auto engine = makeAssetEngine(assets.root(), writable);
    auto sys = ParticleSystem::create("particles/editor/embedded.plist");
    EXPECT_EQ(sys->getTexture()->name, "particles/editor/not_beside.png");
    EXPECT_EQ(sys->getTexture()->size, eng::Size(16, 16));
    EXPECT_EQ(sys->getTexture()->encoded, nullptr);
}

TEST(ParticleTextureTest, BadEmbeddedImagesGiveAPlaceholderAndOneLogLine) {
    const std::string good = TempAssets::readFixture("particles/editor/embedded.plist");
    const size_t from = good.find("<key>textureImageData</key>");
    ASSERT_NE(from, std::string::npos);
    const size_t open = good.find("<string>", from) + 8, close = good.find("</string>", open);
    const std::string data = good.substr(open, close - open);
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    };
    const Case cases[] = {
        {"not base64", "H4sI*!!", "base64"},
        {"gzip cut short", data.substr(0, data.size() / 2), "cut short"},
        {"zlib garbage", "eJz//////w==", "compressed"},
        {"not an image", "aGVsbG8gd29ybGQ=", "PNG or TIFF"},
        {"png header only", "iVBORw0KGgo=", "PNG"},
    };
    TempAssets assets, writable;
    auto engine = makeAssetEngine(assets.root(), writable);
    for (const Case& c : cases) {
        const std::string file = std::string(c.name) + ".plist";
        assets.write(file, good.substr(0, open) + c.data + good.substr(close));
        const size_t before = engine->events().logs.size();
        auto sys = ParticleSystem::create(file);
        EXPECT_FALSE(sys->isEmpty()) << c.name;
        ASSERT_NE(sys->getTexture(), nullptr) << c.name;
        EXPECT_TRUE(sys->getTexture()->missing) << c.name;
        ASSERT_EQ(engine->events().logs.size(), before + 1) << c.name;
        EXPECT_NE(engine->events().logs.back().text.find(c.reason), std::string::npos)
            << c.name << ": " << engine->events().logs.back().text;
        step(*sys, 5);  // still emits, drawing placeholders
        EXPECT_EQ(sys->getParticleCount(), 5u) << c.name;
    }
}

// A life of 0 without an emission rate: the pool refills every frame, and the half-second
// duration still ends, so an auto-removed system goes away.
TEST_F(ParticleEditorTest, LifeOfZeroStillEmitsAndFinishes) {
    auto sys = load("lifeless.plist");
    EXPECT_GT(sys->getEmissionRate(), 0.f);
    auto scene = eng::Scene::create();
    engine_->director().runWithScene(scene);
    scene->addChild(sys);
    engine_->director().mainLoop();
    sys->setAutoRemoveOnFinish(true);
    sys->resetSystem();
    sys->update(kDt);
    EXPECT_EQ(sys->getParticleCount(), 20u);
    for (int i = 0; i < 40 && sys->getParent(); ++i) engine_->director().mainLoop();
    EXPECT_FALSE(sys->isActive());
    EXPECT_EQ(sys->getParent(), nullptr);
}

}  // namespace
