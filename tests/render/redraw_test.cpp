// Drawing only what changed gives the very pixels of drawing everything: random scenes (every
// node kind, transforms, tints, blends, text, particles, a skeleton, bars) take random changes
// frame after frame (moved, turned, scaled, tinted, faded, shown, hidden, added, removed,
// re-ordered, new text) while their actions, particles and skeletons play on; each frame is
// drawn with only what changed, then drawn again whole, and the two pictures must match in
// every pixel. A frame like the one before draws nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/actions/actions.h"
#include "platform/core/label.h"
#include "platform/core/layer.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/services/random.h"
#include "platform/skeleton/skeleton_node.h"
#include "render/render_world.h"

namespace {

// Draws random scenes through a renderer that repaints only what changed, and checks each frame
// against a full repaint of the same scene. Scenery holds the random tree: build() makes it and
// change() alters a few nodes between frames, with add() making new nodes for both. The test steps
// the world one frame, copies the surface, repaints the tree without advancing time and compares
// the two copies. One seeded generator feeds all choices, so the seed and frame number in a
// failure lead back to the same scene.
constexpr int kWidth = 768, kHeight = 1024;

// build() sets root_, so it must run before change(). Each draw from random_ moves it on: adding,
// dropping or re-ordering one changes everything the same seed gives afterwards.
class Scenery {
  public:
    explicit Scenery(uint64_t seed) : random_(seed) {}

    eng::ScenePtr build() {
        auto scene = eng::Scene::create();
        root_ = eng::Layer::create();
        scene->addChild(root_);
        // Most scenes stand on an opaque picture; one in three is stretched from a small image
        // (a scaled copy over the whole output).
        if (chance(0.8)) {
            auto bg = eng::Sprite::create("render/bg.png");
            bg->setPosition(384, 512);
            if (chance(0.33))
                bg->setScale(768.f / 64.f, 1024.f / 64.f);
            else
                bg->setScale(2.f);
            // Below the -3 to 3 given to other nodes, until change() picks the background itself,
            // which is in collect()'s list like the rest.
            root_->addChild(bg, -100);
        }
        const int n = between(25, 60);
        for (int i = 0; i < n; ++i) add(root_.get());
        return scene;
    }

    // One frame's worth of changes; none at all when still.
    void change(bool still) {
        if (still) return;
        const int n = between(1, 6);
        for (int i = 0; i < n; ++i) {
            std::vector<eng::Node*> nodes;
            // Listed anew for each change, as the one before may have added nodes or removed a
            // whole branch, leaving old pointers dangling. The root is not in the list, so it is
            // never moved or removed.
            collect(root_.get(), nodes);
            if (nodes.empty()) {
                add(root_.get());
                continue;
            }
            eng::Node* node = nodes[static_cast<size_t>(between(0, int(nodes.size()) - 1))];
            switch (between(0, 11)) {
                case 0:
                    node->setPosition(node->getPosition() +
                                      eng::Vec2(real(-30, 30), real(-30, 30)));
                    break;
                case 1:
                    node->setPosition(real(-50, kWidth + 50), real(-50, kHeight + 50));
                    break;
                case 2:
                    node->setRotation(chance(0.3) ? 0.f : real(-180, 180));
                    break;
                case 3:
                    node->setScale(scale(), scale());
                    break;
                case 4:
                    node->setColor({byte(), byte(), byte()});
                    break;
                case 5:
                    node->setOpacity(chance(0.3) ? 255 : byte());
                    break;
                case 6:
                    node->setVisible(!node->isVisible());
                    break;
                case 7:
                    // Half the new nodes go under the chosen one, so branches get deeper and a
                    // later change to a parent reaches its children.
                    add(chance(0.5) ? root_.get() : node);
                    break;
                case 8:
                    node->removeFromParent();
                    break;
                case 9:
                    node->setZOrder(between(-3, 3));
                    break;
                case 10:
                    // An empty string leaves a label with nothing to draw. Other kinds of node
                    // pass through unchanged, so a draw of 10 may change nothing.
                    if (auto* label = eng::nodeCast<eng::Label>(node))
                        label->setString(chance(0.5) ? ""
                                                     : "score " + std::to_string(between(0, 999)));
                    else if (auto* bar = eng::nodeCast<eng::ProgressTimer>(node))
                        bar->setPercentage(real(0, 100));
                    break;
                default:
                    if (auto* sprite = eng::nodeCast<eng::Sprite>(node))
                        sprite->setFlipX(chance(0.5));
                    break;
            }
        }
    }

  private:
    bool chance(double p) { return random_.uniformReal() < p; }
    int between(int lo, int hi) { return random_.uniformInt(lo, hi); }
    float real(float lo, float hi) { return lo + float(random_.uniformReal()) * (hi - lo); }
    uint8_t byte() { return static_cast<uint8_t>(between(0, 255)); }
    float scale() {
        if (chance(0.4)) return 1.f;
        // Never 0: the size lies between 0.3 and 3, and about 0.6 * 0.2 = 12 % of all results are
        // mirrored.
        return (chance(0.2) ? -1.f : 1.f) * real(0.3f, 3.f);
    }

    // Makes a node of a random kind, then gives it the settings the kinds share. Draws 5 to 9 fall
    // to default, so about half are image sprites. About 20 % turn for ever and 0.8 * 0.15 = 12 %
    // move for ever; the two moves of a pair are unrelated, so such a node drifts by their sum
    // every two seconds instead of coming back.
    void add(eng::Node* parent) {
        eng::NodePtr node;
        switch (between(0, 9)) {
            case 0:
                node = eng::Label::create("label " + std::to_string(between(0, 99)),
                                          chance(0.5) ? "Arial" : "GROBOLD", real(14, 40));
                break;
            case 1: {
                auto bar = eng::ProgressTimer::create(eng::Sprite::create("render/bar.png"));
                bar->setPercentage(real(0, 100));
                node = bar;
                break;
            }
            case 2:
                node = eng::ParticleSystem::create("particles/fountain.plist");
                break;
            case 3: {
                auto arm = eng::SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas",
                                                     real(1, 3));
                arm->setAnimation(0, chance(0.5) ? "Lift" : "Grow", true);
                node = arm;
                break;
            }
            case 4:
                node = eng::Sprite::create("render/white.png");
                node->setScale(real(1, 12), real(1, 12));
                break;
            default: {
                auto s = eng::Sprite::create(chance(0.2) ? "render/bg.png" : "render/arrow.png");
                s->setFlipY(chance(0.2));
                node = s;
                break;
            }
        }
        node->setPosition(real(-40, kWidth + 40), real(-40, kHeight + 40));
        if (chance(0.4)) node->setRotation(real(-180, 180));
        // Replaces the scale set above for the white sprite; particle systems keep theirs.
        if (chance(0.5) && !eng::nodeCast<eng::ParticleSystem>(node.get()))
            node->setScale(scale(), scale());
        if (chance(0.3)) node->setColor({byte(), byte(), byte()});
        if (chance(0.3)) node->setOpacity(byte());
        // Some keep moving by themselves.
        if (chance(0.2))
            node->runAction(eng::RepeatForever::create(
                eng::RotateBy::create(real(0.5f, 3.f), real(-360, 360))));
        else if (chance(0.15))
            node->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::MoveBy::create(1.f, {real(-80, 80), real(-80, 80)}),
                                      eng::MoveBy::create(1.f, {real(-80, 80), real(-80, 80)}))));
        parent->addChild(node, between(-2, 2));
    }

    // Lists the nodes below n, each parent before its children, without n itself. The pointers own
    // nothing and hold only while the tree stays as it is.
    static void collect(eng::Node* n, std::vector<eng::Node*>& out) {
        for (const eng::NodePtr& c : n->getChildren()) {
            out.push_back(c.get());
            collect(c.get(), out);
        }
    }

    eng::Random random_;
    eng::LayerPtr root_;
};

// Copies the picture, because the next draw writes to the same surface. Rows are copied one by
// one, since pitch may be larger than w * 4; the surface must have four bytes per pixel.
std::vector<uint32_t> pixelsOf(SDL_Surface* s) {
    std::vector<uint32_t> out(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * s->w,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    return out;
}

TEST(Redraw, OnlyWhatChangedDrawsTheSamePixelsAsEverythingFrameAfterFrame) {
    constexpr int kScenes = 6, kFrames = 30;
    int partial = 0, stillFrames = 0;
    for (uint64_t seed = 1; seed <= kScenes; ++seed) {
        rendertest::RenderWorld world(
            {kWidth, kHeight},
            eng::sdl::makeSoftwareRenderer({kWidth, kHeight}, true, eng::sdl::Redraw::WhatChanged));
        eng::Renderer& renderer = world.engine().renderer();
        SDL_Surface* surface = eng::sdl::frameSurfaceOf(renderer);
        ASSERT_NE(surface, nullptr);
        Scenery scenery(seed);
        auto scene = scenery.build();
        // Draws one frame already, so the first compared frame has a picture before it to build
        // on.
        world.show(scene);
        for (int frame = 0; frame < kFrames; ++frame) {
            // Every fifth frame changes nothing itself (what plays on still moves).
            scenery.change(frame % 5 == 4);
            world.frames(1);  // drawn with only what changed
            const std::vector<uint32_t> changedOnly = pixelsOf(surface);
            // Asked before the full repaint below, which would otherwise be the last one.
            const eng::sdl::FrameRedraw redraw = eng::sdl::lastRedrawOf(renderer);
            partial += redraw.pixels < long(kWidth) * kHeight;
            eng::sdl::setRedraw(renderer, eng::sdl::Redraw::Everything);
            renderer.beginFrame();
            // visitTree() instead of the main loop: actions, particles and skeletons must not move
            // on, or the two pictures would show different moments.
            eng::visitTree(*scene, renderer);
            renderer.endFrame();
            // The surface now holds the full picture of this same state, which the next partial
            // frame starts from.
            eng::sdl::setRedraw(renderer, eng::sdl::Redraw::WhatChanged);
            const std::vector<uint32_t> whole = pixelsOf(surface);
            size_t differing = 0, first = 0;
            // The count goes up only on a difference, and first is set at the first of them: index
            // 1540 is x = 1540 % 768 = 4, y = 1540 / 768 = 2.
            for (size_t i = 0; i < whole.size(); ++i)
                if (whole[i] != changedOnly[i] && differing++ == 0) first = i;
            ASSERT_EQ(differing, 0u) << "seed " << seed << ", frame " << frame << ": first at ("
                                     << first % kWidth << ", " << first / kWidth << ")";
        }
        // Nothing changed since the frame before: drawing it again draws nothing at all.
        renderer.beginFrame();
        // Again without the main loop, whose time step would move the nodes with actions.
        eng::visitTree(*scene, renderer);
        renderer.endFrame();
        stillFrames += eng::sdl::lastRedrawOf(renderer).rects == 0;
    }
    // The comparison means something only if most frames were drawn in parts.
    EXPECT_GT(partial, kScenes * kFrames / 2);
    EXPECT_EQ(stillFrames, kScenes);
}

}  // namespace
