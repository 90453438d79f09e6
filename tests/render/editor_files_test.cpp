// Editor files through the SDL renderer: a texture embedded in an emitter file (a gzipped
// TIFF) decoded from memory, the editor's blend functions as drawn over a grey ground, atlas
// regions the packer turned drawn upright (as regions and as mesh images), and the golden
// image of a skeleton with meshes beside a radius emitter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/layer.h"
#include "platform/core/sprite.h"
#include "platform/particles/particle_system.h"
#include "platform/skeleton/skeleton_node.h"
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

// A scene filled with one colour.
eng::ScenePtr groundOf(eng::Color3B colour) {
    auto scene = eng::Scene::create();
    auto bg = eng::Sprite::create("render/white.png");
    bg->setPosition(384, 512);
    bg->setScale(768.f / 8.f, 1024.f / 8.f);
    bg->setColor(colour);
    scene->addChild(bg);
    return scene;
}

// A grey ground with one emitter at the centre, its particles grouped so they stay there.
eng::ScenePtr emitterOnGrey(const std::string& file, eng::Color3B tint,
                            eng::ParticleSystemPtr& sys) {
    auto scene = groundOf({200, 200, 200});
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

// The images of "face", "flip", "turn" and the "flag" mesh are 8 x 4 pictures with red, green,
// blue and yellow quarters (top left, top right, bottom left, bottom right), packed turned by
// 90, 180 and 270 degrees; drawn, each must look as it was painted.
TEST(EditorSkeletonDrawing, TurnedRegionsAndMeshImagesShowUpright) {
    struct Picture {
        const char* what;
        eng::Vec2 centre;  // skeleton units
    };
    const Picture pictures[] = {
        {"flag mesh", {20, 70}}, {"flip (180)", {60, -40}}, {"turn (270)", {120, -40}}};
    for (const char* atlas : {"page3.atlas", "page4.atlas"}) {
        RenderWorld world;
        auto scene = eng::Scene::create();
        auto n = eng::SkeletonNode::create("skeleton/editor/mesh.json",
                                           std::string("skeleton/editor/") + atlas, 1.f);
        ASSERT_FALSE(n->isEmpty());
        n->setPosition(300, 500);
        n->setScale(3.f);
        scene->addChild(n);
        world.show(scene);
        const Image shot = world.screenshot();
        ASSERT_TRUE(shot.valid());
        for (const Picture& p : pictures) {
            // page3 holds "flip" and "turn" unturned: only the flag is turned there.
            if (std::string(atlas) == "page3.atlas" && p.centre.y < 0) continue;
            const auto at = [&](float dx, float dy) {
                const int x = static_cast<int>(300 + 3 * (p.centre.x + dx));
                const int y = static_cast<int>(500 + 3 * (p.centre.y + dy));
                return rgbOf(shot.at(x, 1024 - y));
            };
            const std::string what = std::string(atlas) + " " + p.what;
            expectNear(at(-10, 5), {255, 0, 0}, 8, what + " top left");
            expectNear(at(10, 5), {0, 255, 0}, 8, what + " top right");
            expectNear(at(-10, -5), {0, 0, 255}, 8, what + " bottom left");
            expectNear(at(10, -5), {255, 255, 0}, 8, what + " bottom right");
        }
    }
}

// pma.png holds red at half alpha stored premultiplied (128, 0, 0, 128); its atlas says so.
// Drawn over black it must give half red, not a quarter.
TEST(EditorSkeletonDrawing, PremultipliedPagesBlendLikeStraightOnes) {
    RenderWorld world;
    auto scene = eng::Scene::create();
    auto n = eng::SkeletonNode::create("skeleton/editor/pma.json", "skeleton/editor/pma.atlas");
    ASSERT_FALSE(n->isEmpty());
    ASSERT_TRUE(n->getData()->pageTextures()[0]->premultiplied);
    n->setPosition(384, 512);
    scene->addChild(n);
    world.show(scene);
    const Image shot = world.screenshot();
    ASSERT_TRUE(shot.valid());
    expectNear(rgbOf(shot.at(384, 512)), {128, 0, 0}, 4, "premultiplied page");
}

// A mesh on a 4096-pixel page stretched over the whole output: SDL's software filler would
// overflow on triangles that large, so they go in pieces; left half green, right half blue.
TEST(EditorSkeletonDrawing, HugeMeshTrianglesOfALargePageDrawWhole) {
    RenderWorld world;
    auto scene = eng::Scene::create();
    auto n = eng::SkeletonNode::create("skeleton/editor/wide.json", "skeleton/editor/wide.atlas");
    ASSERT_FALSE(n->isEmpty());
    n->setPosition(384, 512);
    n->setScale(80.f, 180.f);  // 1600 x 2160 units
    n->setRotation(10.f);      // turned, so SDL cannot copy it as an upright rectangle
    scene->addChild(n);
    world.show(scene);
    const Image shot = world.screenshot();
    ASSERT_TRUE(shot.valid());
    for (const int y : {40, 300, 512, 800, 1000}) {
        expectNear(rgbOf(shot.at(100, y)), {0, 255, 0}, 8, "left at y " + std::to_string(y));
        expectNear(rgbOf(shot.at(250, y)), {0, 255, 0}, 8, "left at y " + std::to_string(y));
        expectNear(rgbOf(shot.at(560, y)), {0, 0, 255}, 8, "right at y " + std::to_string(y));
        expectNear(rgbOf(shot.at(700, y)), {0, 0, 255}, 8, "right at y " + std::to_string(y));
    }
}

// A skeleton with a weighted mesh bending, a deformed flag mesh, turned and stripped regions,
// and a radius emitter, after a second. GLIMMORA_UPDATE_GOLDEN=1 rewrites the golden image.
TEST(EditorGolden, SkeletonMeshAndRadiusEmitterDrawTheGoldenImage) {
    RenderWorld world;
    auto scene = groundOf({70, 80, 110});
    auto n =
        eng::SkeletonNode::create("skeleton/editor/mesh.json", "skeleton/editor/page4.atlas", 2.5f);
    n->setPosition(250, 560);
    n->setColor({255, 190, 120});  // shows the multiplied body mesh
    n->setAnimation(0, "bend", true);
    n->setAnimation(1, "wave", true);
    scene->addChild(n, 1);
    auto alt =
        eng::SkeletonNode::create("skeleton/editor/mesh.json", "skeleton/editor/page4.atlas", 1.5f);
    alt->setSkin("alt");
    alt->setPosition(200, 250);
    alt->setRotation(-20.f);
    alt->setAnimation(0, "wave", true);
    scene->addChild(alt, 1);
    auto radius = eng::ParticleSystem::create("particles/editor/radius.plist");
    radius->setPosition(560, 780);
    scene->addChild(radius, 2);
    auto spread = eng::ParticleSystem::create("particles/editor/spread.plist");
    spread->setPosition(560, 330);
    scene->addChild(spread, 2);
    world.show(scene);
    world.frames(60);
    const Image shot = world.screenshot("editor.png");
    ASSERT_TRUE(shot.valid());
    const std::string golden = std::string(GLIMMORA_TEST_FIXTURES) + "render/golden/editor.png";
    const char* update = std::getenv("GLIMMORA_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(rendertest::savePng(shot, golden));
        GTEST_SKIP() << "golden image rewritten: " << golden;
    }
    rendertest::expectLooksLike(shot, rendertest::loadPng(golden), 40, 0.001, "editor");
}

}  // namespace
