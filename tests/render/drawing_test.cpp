// What the drawing path shows, pixel by pixel where it matters: the fade transition's
// darkening, placeholders for broken image files, render targets saved to the writable
// folder, textures surviving the cache's "remove all" and a re-created surface, mesh
// triangles with bad indices, and the window scaling of exact fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/layer.h"
#include "platform/core/sprite.h"
#include "platform/director/transition.h"
#include "platform/render/render_texture.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "render/render_world.h"

namespace {

using rendertest::Image;
using rendertest::RenderWorld;
using rendertest::Rgb;
using rendertest::rgbOf;

// A scene filled with the opaque background image tinted with one colour.
eng::ScenePtr solidScene(eng::Color3B tint) {
    auto scene = eng::Scene::create();
    auto bg = eng::Sprite::create("render/white.png");
    bg->setPosition(384, 512);
    bg->setScale(768.f / 8.f, 1024.f / 8.f);
    bg->setColor(tint);
    scene->addChild(bg);
    return scene;
}

void expectNear(Rgb got, Rgb want, int slack, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, slack) << what;
    EXPECT_NEAR(got.g, want.g, slack) << what;
    EXPECT_NEAR(got.b, want.b, slack) << what;
}

TEST(FadeTransition, DarkensTheOldSceneThenBrightensTheNewOne) {
    RenderWorld world;
    world.show(solidScene({240, 0, 0}));
    world.engine().director().replaceScene(
        eng::TransitionFade::create(1.f, solidScene({0, 0, 240})));
    struct Step {
        int frames;  // frames run since the last step
        Rgb want;    // centre pixel
    };
    // A 1 s fade: red to black by 0.5 s, black to blue by 1 s. One frame of slack.
    const Step steps[] = {
        {1, {240, 0, 0}},   // the fade has just begun
        {15, {120, 0, 0}},  // a quarter: half dark
        {15, {0, 0, 0}},    // half way: black
        {15, {0, 0, 120}},  // three quarters
        {20, {0, 0, 240}},  // over: the new scene as is
    };
    int frame = 0;
    for (const Step& s : steps) {
        world.frames(s.frames);
        frame += s.frames;
        const Image shot = world.screenshot();
        ASSERT_TRUE(shot.valid());
        expectNear(rgbOf(shot.at(384, 512)), s.want, 12,
                   "after " + std::to_string(frame) + " frames of the fade");
    }
    EXPECT_FALSE(world.engine().director().isInTransition());
}

// Where a placeholder is drawn, magenta (the checker's light squares) shows.
bool showsMagenta(const Image& shot, int cx, int cy, int half) {
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            const Rgb c = rgbOf(shot.at(x, y));
            if (c.r > 200 && c.g < 60 && c.b > 200) return true;
        }
    return false;
}

TEST(BrokenImages, DrawAPlaceholderWithOneLogLine) {
    const std::string good = [] {
        std::ifstream in(std::string(GLIMMORA_TEST_FIXTURES) + "render/arrow.png",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated.png", good.substr(0, 80)},  // the header is whole, the pixels are not
        {"garbage.png", std::string("\x13\x37 not an image at all \xff\xfe\x00\x01", 27)},
        {"empty.png", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        // The engine looks for assets in its asset root: put the file beside the fixtures'
        // copy in a throw-away folder of its own.
        const std::string dir = world.writable() + "assets/";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + c.name, std::ios::binary) << c.bytes;
        const std::string path = dir + c.name;  // absolute: read as is

        auto scene = solidScene({0, 90, 0});
        auto sprite = eng::Sprite::create(path);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(384, 512);
        sprite->setScale(2.f);
        scene->addChild(sprite);
        world.show(scene);
        const Image first = world.screenshot();
        const Image second = world.screenshot();
        ASSERT_TRUE(first.valid());
        EXPECT_TRUE(showsMagenta(first, 384, 512, 40));
        EXPECT_TRUE(showsMagenta(second, 384, 512, 40));
        EXPECT_EQ(world.logLinesWith(c.name), 1);
        // The rest of the frame is drawn as usual.
        expectNear(rgbOf(first.at(20, 20)), {0, 90, 0}, 4, "background");
    }
}

TEST(RenderTarget, SavesWhatWasDrawnIntoTheWritableFolder) {
    RenderWorld world;
    auto scene = solidScene({0, 0, 200});
    auto marker = eng::Sprite::create("render/white.png");
    marker->setPosition(100, 100);  // world pixels 96..104
    marker->setColor({255, 255, 0});
    scene->addChild(marker);
    world.show(scene);

    auto target = eng::RenderTexture::create(200, 150);
    ASSERT_TRUE(target->drawTree(*scene));
    ASSERT_TRUE(target->saveToFile("target.png"));
    const Image saved = rendertest::loadPng(world.writable() + "target.png");
    ASSERT_TRUE(saved.valid());
    EXPECT_EQ(saved.width, 200);
    EXPECT_EQ(saved.height, 150);
    // World (100, 100) is 100 pixels from the bottom of a 150-pixel image: row 50.
    expectNear(rgbOf(saved.at(100, 50)), {255, 255, 0}, 4, "marker");
    expectNear(rgbOf(saved.at(10, 10)), {0, 0, 200}, 4, "background");
    EXPECT_EQ(saved.at(10, 10) >> 24, 0xffu);

    // Only plain names, and only into the writable folder.
    for (const char* bad : {"../escape.png", "sub/dir.png", "..", ""}) {
        EXPECT_FALSE(target->saveToFile(bad)) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(world.writable() + "../escape.png"));
    // Nothing half-written is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(world.writable())) {
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(Textures, SurviveRemoveAllAndARecreatedSurface) {
    RenderWorld world;
    auto scene = solidScene({0, 0, 0});
    auto arrow = eng::Sprite::create("render/arrow.png");
    arrow->setPosition(384, 512);
    arrow->setScale(4.f);
    scene->addChild(arrow);
    world.show(scene);
    const Image before = world.screenshot();

    world.engine().textures().removeAllTextures();
    const Image afterRemoveAll = world.screenshot();
    world.engine().director().resetDrawingState();
    const Image afterReset = world.screenshot();
    for (const Image* img : {&afterRemoveAll, &afterReset}) {
        const rendertest::ImageDiff d = rendertest::compare(before, *img, 0);
        EXPECT_TRUE(d.sameSize);
        EXPECT_EQ(d.maxChannel, 0);
    }
    // The arrow's white body is there (not a placeholder).
    expectNear(rgbOf(before.at(384 - 20, 512)), {255, 255, 255}, 8, "arrow body");
}

// Draws the triangles it holds with the white image, as a skeleton draws its meshes.
class TriangleNode : public eng::Node {
  public:
    eng::TexturePtr texture = eng::Sprite::create("render/white.png")->getTexture();
    std::vector<eng::TexturedVertex> vertices;
    std::vector<uint16_t> indices;
    void draw(eng::Renderer& r, const eng::AffineTransform& toWorld) override {
        eng::DrawParams p;
        p.toWorld = toWorld;
        r.drawTriangles(*texture, vertices.data(), vertices.size(), indices.data(), indices.size(),
                        p);
    }
};

// Two squares of two triangles each, from y 400 to 500, their left sides at these x: with
// indices 0 1 2, 0 2 3 for the first, the first triangle of a square is its lower right half,
// the second its upper left half.
constexpr float kSquareLeft[] = {100, 300};

std::vector<eng::TexturedVertex> twoSquares() {
    std::vector<eng::TexturedVertex> vertices;
    for (const float x : kSquareLeft) {
        for (const eng::Vec2 corner :
             {eng::Vec2(0, 0), eng::Vec2(1, 0), eng::Vec2(1, 1), eng::Vec2(0, 1)}) {
            vertices.push_back(
                {{x + 100 * corner.x, 400 + 100 * corner.y}, {8 * corner.x, 8 * corner.y}});
        }
    }
    return vertices;
}

// Each half square white where drawn, black where not.
void expectHalvesDrawn(const Image& shot, const std::vector<bool>& drawn, const std::string& what) {
    ASSERT_TRUE(shot.valid());
    for (size_t t = 0; t < drawn.size(); ++t) {
        const float x = kSquareLeft[t / 2] + (t % 2 == 0 ? 75 : 25);
        const float y = 400 + (t % 2 == 0 ? 25 : 75);
        const int shade = drawn[t] ? 255 : 0;
        expectNear(rgbOf(shot.at(static_cast<int>(x), static_cast<int>(1024 - y))),
                   {shade, shade, shade}, 4, what + ": triangle " + std::to_string(t));
    }
}

// Triangles with an index out of range are skipped, the rest drawn; indices past the last
// whole triangle are ignored.
TEST(Meshes, TrianglesOutOfRangeAreSkippedAndTheRestDrawn) {
    struct Case {
        const char* what;
        std::vector<uint16_t> indices;
        std::vector<bool> drawn;  // per triangle
    };
    const Case cases[] = {
        {"all in range", {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {true, true, true, true}},
        {"far out in the first", {0, 1, 99, 0, 2, 3, 4, 5, 6, 4, 6, 7}, {false, true, true, true}},
        {"just past the end in the last",
         {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 8},
         {true, true, true, false}},
        {"two indices left over",
         {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 0, 1},
         {true, true, true, true}},
    };
    for (const Case& c : cases) {
        RenderWorld world;
        auto scene = eng::Scene::create();
        auto mesh = std::make_shared<TriangleNode>();
        mesh->vertices = twoSquares();
        mesh->indices = c.indices;
        scene->addChild(mesh);
        world.show(scene);
        expectHalvesDrawn(world.screenshot(), c.drawn, c.what);
    }
}

// A mesh's buffers refilled in place from frame to frame (other triangles, a bad index, fewer
// vertices) draw what they hold now, whatever the renderer made of them before.
TEST(Meshes, ABufferRefilledInPlaceDrawsWhatItHoldsNow) {
    struct Step {
        const char* what;
        std::vector<uint16_t> indices;  // always 12, written over the same buffer
        size_t vertices;                // the mesh's first ones kept
        std::vector<bool> drawn;        // per triangle, as above
    };
    const Step steps[] = {
        {"the first square twice",
         {0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3},
         8,
         {true, true, false, false}},
        {"the second square twice",
         {4, 5, 6, 4, 6, 7, 4, 5, 6, 4, 6, 7},
         8,
         {false, false, true, true}},
        {"one index out of range",
         {4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 99},
         8,
         {true, false, true, true}},
        {"both squares", {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}, 8, {true, true, true, true}},
        {"the second square's vertices gone",
         {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
         4,
         {true, true, false, false}},
    };
    RenderWorld world;
    auto scene = eng::Scene::create();
    auto mesh = std::make_shared<TriangleNode>();
    const std::vector<eng::TexturedVertex> all = twoSquares();
    mesh->indices.resize(12);
    const uint16_t* buffer = mesh->indices.data();
    scene->addChild(mesh);
    world.show(scene);
    for (const Step& s : steps) {
        std::copy(s.indices.begin(), s.indices.end(), mesh->indices.begin());
        mesh->vertices.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(s.vertices));
        ASSERT_EQ(mesh->indices.data(), buffer);
        expectHalvesDrawn(world.screenshot(), s.drawn, s.what);
    }
}

// Hands every call to the software renderer and notes the images it was asked to draw.
class NotingRenderer : public eng::Renderer {
  public:
    std::vector<std::string> drawn;
    void beginFrame() override {
        drawn.clear();
        inner_->beginFrame();
    }
    void endFrame() override { inner_->endFrame(); }
    bool isDrawing() const override { return inner_->isDrawing(); }
    void drawTexture(const eng::Texture& tex, const eng::Rect& src, const eng::Rect& dst,
                     const eng::DrawParams& params) override {
        drawn.push_back(tex.name);
        inner_->drawTexture(tex, src, dst, params);
    }
    bool coversOutput(const eng::Texture& tex, const eng::Rect& dst,
                      const eng::DrawParams& params) override {
        return inner_->coversOutput(tex, dst, params);
    }
    bool canDrawOffscreen() const override { return inner_->canDrawOffscreen(); }
    bool clearTexture(eng::Texture& target, eng::Color4F color) override {
        return inner_->clearTexture(target, color);
    }
    bool drawToTexture(eng::Texture& target, eng::Node& root, const eng::AffineTransform& m,
                       const eng::Rect& view) override {
        return inner_->drawToTexture(target, root, m, view);
    }
    bool saveTextureAsPng(eng::Texture& target, const std::string& path) override {
        return inner_->saveTextureAsPng(target, path);
    }

  private:
    std::unique_ptr<eng::Renderer> inner_ = eng::sdl::makeSoftwareRenderer({768, 1024}, true);
};

// What an opaque picture over the whole screen hides is not drawn at all; anything less than
// that (see-through pixels or opacity, a smaller or a turned picture) hides nothing.
TEST(Covering, WhatAnOpaqueFullScreenPictureHidesIsNotDrawn) {
    struct Case {
        const char* what;
        const char* cover;
        float size;  // of the screen's
        uint8_t opacity;
        float rotation;
        bool hides;
    };
    const Case cases[] = {
        {"opaque over the screen", "render/white.png", 1.f, 255, 0, true},
        {"larger than the screen", "render/white.png", 1.5f, 255, 0, true},
        {"with see-through pixels", "render/arrow.png", 1.f, 255, 0, false},
        {"see-through", "render/white.png", 1.f, 200, 0, false},
        {"smaller than the screen", "render/white.png", 0.9f, 255, 0, false},
        {"turned", "render/white.png", 2.f, 255, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto noting = std::make_unique<NotingRenderer>();
        NotingRenderer* seen = noting.get();
        RenderWorld world({768, 1024}, std::move(noting));
        auto scene = eng::Scene::create();
        auto under = eng::Sprite::create("render/bar.png");
        under->setPosition(100, 100);
        scene->addChild(under);
        auto cover = eng::Sprite::create(c.cover);
        cover->setPosition(384, 512);
        const eng::Size s = cover->getContentSize();
        cover->setScale(768.f / s.width * c.size, 1024.f / s.height * c.size);
        cover->setOpacity(c.opacity);
        cover->setRotation(c.rotation);
        scene->addChild(cover);
        auto over = eng::Sprite::create("render/bg.png");
        over->setPosition(384, 512);
        scene->addChild(over);
        world.show(scene);
        const std::vector<std::string> all = {"render/bar.png", c.cover, "render/bg.png"};
        const std::vector<std::string> visible = {c.cover, "render/bg.png"};
        EXPECT_EQ(seen->drawn, c.hides ? visible : all);
        // What shows is the same either way: the cover, and over it the last picture.
        const Image shot = world.screenshot();
        if (c.hides) expectNear(rgbOf(shot.at(700, 950)), {255, 255, 255}, 4, "the cover");
    }
}

TEST(ExactFit, TheDesignSpaceFillsAnyWindow) {
    // A half-size, squashed window: the world's corners still land on the window's.
    RenderWorld world({300, 600});
    auto scene = solidScene({0, 0, 0});
    struct Corner {
        eng::Vec2 world;
        int px, py;
    };
    const Corner corners[] = {{{4, 4}, 1, 597}, {{764, 1020}, 298, 2}};
    for (const Corner& c : corners) {
        auto s = eng::Sprite::create("render/white.png");
        s->setPosition(c.world);
        scene->addChild(s);
    }
    world.show(scene);
    const Image shot = world.screenshot();
    ASSERT_EQ(shot.width, 300);
    ASSERT_EQ(shot.height, 600);
    for (const Corner& c : corners)
        expectNear(rgbOf(shot.at(c.px, c.py)), {255, 255, 255}, 4,
                   "corner at " + std::to_string(c.px) + "," + std::to_string(c.py));
    expectNear(rgbOf(shot.at(150, 300)), {0, 0, 0}, 4, "middle");
}

}  // namespace

namespace {

TEST(HugeQuads, TurnedSpritesFarBiggerThanTheScreenStillDraw) {
    // A rotated copy would need a temporary image of the whole box (gigabytes here): such
    // sprites go through the clipped triangle path instead.
    struct Case {
        float scale, rotation;
    };
    for (const Case c : {Case{400.f, 30.f}, Case{-400.f, 0.f}, Case{2000.f, 90.f}}) {
        SCOPED_TRACE(c.scale);
        RenderWorld world;
        auto scene = solidScene({0, 0, 0});
        auto huge = eng::Sprite::create("render/white.png");
        huge->setPosition(384, 512);
        huge->setScale(c.scale);
        huge->setRotation(c.rotation);
        huge->setColor({0, 200, 0});
        scene->addChild(huge);
        world.show(scene);
        const Image shot = world.screenshot();
        ASSERT_TRUE(shot.valid());
        for (const auto& [x, y] : {std::pair{384, 512}, std::pair{5, 5}, std::pair{760, 1015}})
            expectNear(rgbOf(shot.at(x, y)), {0, 200, 0}, 4, "inside the huge sprite");
    }
}

}  // namespace

namespace {

TEST(HugeQuads, LeaveTheTextureFitForTheNextPlainCopy) {
    // A huge upright quad goes through triangles, which SDL's software renderer turns back
    // into one copy, tinting the texture on the way. A small untinted sprite of the same
    // image drawn next must still be white.
    RenderWorld world;
    auto scene = solidScene({0, 0, 0});
    auto huge = eng::Sprite::create("render/white.png");
    huge->setPosition(384, 512);
    huge->setScale(400.f);
    huge->setColor({0, 200, 0});
    scene->addChild(huge);
    auto small = eng::Sprite::create("render/white.png");
    small->setPosition(384, 512);
    small->setScale(4.f);
    scene->addChild(small);
    world.show(scene);
    for (int shot = 0; shot < 2; ++shot) {
        const Image img = world.screenshot();
        ASSERT_TRUE(img.valid());
        expectNear(rgbOf(img.at(384, 512)), {255, 255, 255}, 4, "the small sprite");
        expectNear(rgbOf(img.at(100, 100)), {0, 200, 0}, 4, "the huge one");
    }
}

}  // namespace

namespace {

TEST(HugeQuads, SkewedLargeTexturesTakeEveryPixelFromTheRightPlace) {
    // A 2048-pixel image turned inside a squeezed parent and scaled over the whole frame: the
    // triangle path with a large texture, which overflowed SDL's software filler. Red and green
    // count blocks of 16 texels; blue is fixed.
    constexpr int kSide = 2048;
    const auto pattern = [](int x, int y) { return Rgb{(x >> 4) & 0xff, (y >> 4) & 0xff, 0x80}; };
    RenderWorld world;
    Image art;
    art.width = art.height = kSide;
    art.pixels.resize(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const Rgb c = pattern(x, y);
            art.pixels[size_t(y) * kSide + x] = 0xff000000u | (c.r << 16) | (c.g << 8) | c.b;
        }
    const std::string file = world.writable() + "large.png";  // absolute: read as is
    ASSERT_TRUE(rendertest::savePng(art, file));

    auto scene = solidScene({0, 0, 0});
    auto squeezed = eng::Node::create();
    squeezed->setPosition(384, 512);
    squeezed->setScale(1.6f, 1.f);
    scene->addChild(squeezed);
    auto sprite = eng::Sprite::create(file);
    sprite->setRotation(25.f);
    sprite->setScale(1.1f);
    squeezed->addChild(sprite);
    world.show(scene);
    const Image shot = world.screenshot();
    ASSERT_TRUE(shot.valid());

    int off = 0;
    for (int py = 0; py < shot.height; ++py)
        for (int px = 0; px < shot.width; ++px) {
            // Window pixel -> world (the window is the design size) -> the image's pixels.
            const eng::Vec2 local = sprite->convertToNodeSpace({px + 0.5f, 1024.f - py - 0.5f});
            ASSERT_TRUE(local.x >= 0 && local.x < kSide && local.y >= 0 && local.y < kSide)
                << "the sprite covers the frame";
            const Rgb want = pattern(int(local.x), int(kSide - local.y));
            const Rgb got = rgbOf(shot.at(px, py));
            off += std::abs(got.r - want.r) > 1 || std::abs(got.g - want.g) > 1 ||
                   std::abs(got.b - want.b) > 1;
        }
    EXPECT_EQ(off, 0) << "pixels not from their place in the image (or not drawn)";
}

}  // namespace

namespace {

// A long thin image turned (a beam, a stripe of a skeleton's page): too costly for the copy
// path's temporary images, drawn by triangles instead, and drawn all along its length.
TEST(HugeQuads, AThinStripTurnedIsDrawnAllAlongItsLength) {
    RenderWorld world;
    Image art;
    art.width = 4096;
    art.height = 4;
    art.pixels.assign(size_t(art.width) * art.height, 0xffffffffu);
    const std::string file = world.writable() + "strip.png";
    ASSERT_TRUE(rendertest::savePng(art, file));
    auto scene = solidScene({0, 0, 0});
    auto strip = eng::Sprite::create(file);
    strip->setPosition(384, 512);
    strip->setScale(2, 3);
    strip->setRotation(-30);  // counter-clockwise: up to the right
    scene->addChild(strip);
    world.show(scene);
    const Image shot = world.screenshot();
    ASSERT_TRUE(shot.valid());
    // Along its middle line, to the frame's edges; a little beside it, nothing.
    const float c = std::cos(3.14159265f / 6), s = std::sin(3.14159265f / 6);
    for (float t = -440; t <= 440; t += 40) {
        const int px = int(std::lround(384 + t * c)), py = int(std::lround(512 - t * s));
        expectNear(rgbOf(shot.at(px, py)), {255, 255, 255}, 4,
                   "on the strip at " + std::to_string(px) + "," + std::to_string(py));
        expectNear(rgbOf(shot.at(px, py + 30)), {0, 0, 0}, 4, "beside it");
    }
}

}  // namespace
