// The golden scene: every node kind and every transform the game uses, in one frame.
#include "render/golden_scene.h"

#include "platform/core/label.h"
#include "platform/core/layer.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"
#include "platform/particles/particle_system.h"
#include "platform/skeleton/skeleton_node.h"

namespace rendertest {

namespace {

using eng::Color3B;
using eng::Vec2;

struct ArrowCase {
    Vec2 pos;
    float scaleX, scaleY, rotation;
    uint8_t opacity;
    Color3B tint;
    bool flipX, flipY;
    int z;
};

// Top rows: one arrow per transform; the red square marks the image's top-left corner.
constexpr ArrowCase kArrows[] = {
    {{90, 900}, 1.5f, 1.5f, 0.f, 255, eng::kWhite, false, false, 0},      // as is
    {{220, 900}, 1.5f, 1.5f, 30.f, 255, eng::kWhite, false, false, 0},    // turned clockwise
    {{350, 900}, -1.5f, 1.5f, 0.f, 255, eng::kWhite, false, false, 0},    // mirrored by scale
    {{480, 900}, 1.5f, 1.5f, 0.f, 255, eng::kWhite, false, true, 0},      // flipped upside down
    {{610, 900}, 1.5f, 1.5f, 90.f, 255, {255, 90, 90}, false, false, 0},  // quarter turn, red
    {{700, 780}, 1.f, 2.5f, -45.f, 255, {90, 160, 255}, true, false, 0},  // tall, turned, blue
    {{110, 760}, 3.f, 3.f, 0.f, 255, {120, 255, 120}, false, false, 2},   // big green, in front
    {{160, 720}, 3.f, 3.f, 0.f, 255, eng::kWhite, false, false, 1},       // behind the green
    {{400, 740}, 3.f, 3.f, 0.f, 110, eng::kWhite, false, false, 0},       // half see-through
    {{400, 640}, 4.f, 1.f, 10.f, 255, {255, 220, 120}, false, false, 0},  // stretched, turned
};

eng::SpritePtr arrow(const ArrowCase& c) {
    auto s = eng::Sprite::create("render/arrow.png");
    s->setPosition(c.pos);
    s->setScale(c.scaleX, c.scaleY);
    s->setRotation(c.rotation);
    s->setOpacity(c.opacity);
    s->setColor(c.tint);
    s->setFlipX(c.flipX);
    s->setFlipY(c.flipY);
    return s;
}

}  // namespace

eng::ScenePtr buildGoldenScene() {
    auto scene = eng::Scene::create();
    auto layer = eng::Layer::create();
    scene->addChild(layer);

    // Full-screen opaque background, stretched from a small image.
    auto bg = eng::Sprite::create("render/bg.png");
    bg->setPosition(384, 512);
    bg->setScale(768.f / 64.f, 1024.f / 64.f);
    layer->addChild(bg, -10);

    for (const ArrowCase& c : kArrows) layer->addChild(arrow(c), c.z);

    // Skew: a child turned inside a parent squeezed on one axis.
    auto squeezed = eng::Node::create();
    squeezed->setPosition(620, 620);
    squeezed->setScale(2.5f, 1.f);
    layer->addChild(squeezed);
    auto skewed = arrow({{0, 0}, 1.f, 1.f, 45.f, 255, {255, 160, 255}, false, false, 0});
    squeezed->addChild(skewed);

    // A child with z < 0 is drawn behind its parent; a hidden parent hides its children.
    auto parent = arrow({{560, 470}, 2.f, 2.f, 0.f, 255, eng::kWhite, false, false, 0});
    auto behind = arrow({{40, 30}, 1.f, 1.f, 0.f, 255, {255, 60, 60}, false, false, 0});
    parent->addChild(behind, -1);
    layer->addChild(parent);
    auto hidden = arrow({{700, 470}, 2.f, 2.f, 0.f, 255, eng::kWhite, false, false, 0});
    hidden->setVisible(false);
    hidden->addChild(arrow({{24, 24}, 1.f, 1.f, 0.f, 255, eng::kWhite, false, false, 0}));
    layer->addChild(hidden);
    layer->addChild(arrow({{10000, 10000}, 1.f, 1.f, 30.f, 255, eng::kWhite, false, false, 0}));

    // Text: the display face in yellow, the plain face turned a little, two lines centred.
    auto title = eng::Label::create("Glimmora 37%", "GROBOLD", 44);
    title->setPosition(384, 560);
    title->setColor({255, 230, 60});
    layer->addChild(title);
    auto plain = eng::Label::create("Arial label", "Arial", 28);
    plain->setPosition(200, 470);
    plain->setRotation(-8.f);
    layer->addChild(plain);
    auto lines = eng::Label::create("two lines\ncentred", "", 24);
    lines->setPosition(384, 440);
    lines->setOpacity(200);
    layer->addChild(lines);

    // Progress bars: 37 % above a full one.
    auto bar = eng::ProgressTimer::create(eng::Sprite::create("render/bar.png"));
    bar->setPercentage(37.f);
    bar->setPosition(384, 360);
    bar->setScale(2.f);
    layer->addChild(bar);
    auto full = eng::Sprite::create("render/bar.png");
    full->setPosition(384, 300);
    full->setScale(2.f);
    full->setOpacity(140);
    layer->addChild(full);

    // A missing image shows a placeholder (of the default size here: no manifest) with its
    // name.
    auto missing = eng::Sprite::create("render/missing_image.png");
    missing->setPosition(150, 170);
    missing->setScale(2.f);
    layer->addChild(missing);

    // Particles (already flowing: the scene runs a second before the shot) and a skeleton.
    auto fountain = eng::ParticleSystem::create("particles/fountain.plist");
    fountain->setPosition(420, 120);
    layer->addChild(fountain);
    auto arm = eng::SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas", 2.f);
    arm->setPosition(640, 120);
    layer->addChild(arm);
    return scene;
}

std::string goldenScenePath() {
    return std::string(GLIMMORA_TEST_FIXTURES) + "render/golden/scene.png";
}

}  // namespace rendertest
