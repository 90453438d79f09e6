// Editor files through the SDL renderer: a texture embedded in an emitter file (a gzipped
// TIFF) decoded from memory, and the editor's blend functions as drawn over a grey ground.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/layer.h"
#include "platform/core/sprite.h"
#include "platform/particles/particle_system.h"
#include "render/render_world.h"

namespace {

using rendertest::Image;
using rendertest::RenderWorld;
using rendertest::Rgb;
using rendertest::rgbOf;

void expectNear(Rgb got, Rgb want, int slack, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, slack) << what;
    EXPECT_NEAR(got.g, want.g, slack) << what;
    EXPECT_NEAR(got.b, want.b, slack) << what;
}

// A grey ground with one emitter at the centre, its particles grouped so they stay there.
eng::ScenePtr emitterOnGrey(const std::string& file, eng::Color3B tint,
                            eng::ParticleSystemPtr& sys) {
    auto scene = eng::Scene::create();
    auto bg = eng::Sprite::create("render/white.png");
    bg->setPosition(384, 512);
    bg->setScale(768.f / 8.f, 1024.f / 8.f);
    bg->setColor({200, 200, 200});
    scene->addChild(bg);
    sys = eng::ParticleSystem::create(file);
    sys->setPosition(384, 512);
    sys->setPositionType(eng::ParticleSystem::PositionType::Grouped);
    sys->setColor(tint);
    scene->addChild(sys, 1);
    return scene;
}

TEST(EditorEmitterDrawing, EmbeddedTiffTextureIsDecodedFromTheFile) {
    RenderWorld world;
    eng::ParticleSystemPtr sys;
    world.show(emitterOnGrey("particles/editor/embedded_tiff.plist", eng::kWhite, sys));
    world.frames(2);
    ASSERT_GT(sys->getParticleCount(), 0u);
    const Image shot = world.screenshot();
    ASSERT_TRUE(shot.valid());
    // 40 units wide, 3 x 5 pixels of blue: blue at the centre, grey well outside.
    expectNear(rgbOf(shot.at(384, 512)), {0, 0, 255}, 8, "particle");
    expectNear(rgbOf(shot.at(384 + 60, 512)), {200, 200, 200}, 8, "ground");
    EXPECT_EQ(world.logLinesWith("embedded"), 0);
}

TEST(EditorEmitterDrawing, BlendFunctionsShowAsTheEditorDraws) {
    struct Case {
        const char* file;
        Rgb want;  // over grey 200, the particles tinted cyan
    };
    const Case cases[] = {
        {"particles/editor/accel.plist", {0, 200, 200}},     // multiply, white image
        {"particles/editor/radius.plist", {200, 255, 200}},  // additive, yellow image
    };
    for (const Case& c : cases) {
        RenderWorld world;
        eng::ParticleSystemPtr sys;
        world.show(emitterOnGrey(c.file, {0, 255, 255}, sys));
        sys->resetSystem();
        for (int i = 0; i < 600 && sys->getParticleCount() == 0; ++i) world.frames(1);
        sys->stopSystem();
        ASSERT_EQ(sys->getParticleCount(), 1u) << c.file;
        const Image shot = world.screenshot();
        ASSERT_TRUE(shot.valid());
        const bool radius = sys->getConfig().mode == eng::EmitterConfig::Mode::Radius;
        // The first particle: radius emitters start at (-100, 0); the gravity one has moved
        // 100/60 units right.
        const int x = radius ? 384 - 100 : 384 + 2, y = 512;
        expectNear(rgbOf(shot.at(x, 1024 - y)), c.want, 10, c.file);
    }
}

}  // namespace
