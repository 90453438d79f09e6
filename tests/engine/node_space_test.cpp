// Node geometry: bounding boxes of rotated and scaled nodes, conversions through squeezed
// layers and scaled scenes, box edge rules, drawing order, and trees that cannot loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_recorder.h"
#include "engine_fixture.h"
#include "platform/core/sprite.h"

namespace enginetest {
namespace {

using namespace eng;

// A failure is reported at the lines in here, so callers that loop over cases set a SCOPED_TRACE
// to name the case. The checks do not stop at the first mismatch, so one run shows all the wrong
// sides.
void expectRect(const Rect& got, const Rect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.origin.x, want.origin.x, tol);
    EXPECT_NEAR(got.origin.y, want.origin.y, tol);
    EXPECT_NEAR(got.size.width, want.size.width, tol);
    EXPECT_NEAR(got.size.height, want.size.height, tol);
}

void expectPoint(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

using NodeSpace = EngineFixture;

TEST_F(NodeSpace, BoundingBoxIsTheTransformedRectangleInTheParent) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float sx, sy, rotation;
        Rect box;
    };
    const float d = 150.f * std::sqrt(0.5f);  // (100 + 50) cos 45
    // The node is 100 by 50 with its anchor at (200, 300). About the centre, the plain box starts
    // at (200 - 50, 300 - 25) = (150, 275); squeezed to half height it starts at 300 - 12.5 =
    // 287.5. A quarter turn swaps the sides, giving (175, 250). A negative scale still gives a
    // positive width, and a scale of 0 leaves a box with no width but its full height.
    const Case cases[] = {
        {"plain", {0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
        {"scaled", {0.5f, 0.5f}, 2, 2, 0, {100, 250, 200, 100}},
        {"squeezed in y", {0.5f, 0.5f}, 1, 0.5f, 0, {150, 287.5f, 100, 25}},
        {"mirrored", {0.5f, 0.5f}, -1, 1, 0, {150, 275, 100, 50}},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
        {"eighth turn", {0.5f, 0.5f}, 1, 1, 45, {200 - d / 2, 300 - d / 2, d, d}},
        // Clockwise on screen: the right edge swings down below the anchor.
        {"quarter turn about the corner", {0, 0}, 1, 1, 90, {200, 200, 50, 100}},
        {"anti-clockwise about the corner", {0, 0}, 1, 1, -90, {150, 300, 50, 100}},
        {"scaled to nothing in x", {0.5f, 0.5f}, 0, 1, 0, {200, 275, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        n->setContentSize({100, 50});
        n->setAnchorPoint(c.anchor);
        n->setPosition(200, 300);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRect(n->getBoundingBox(), c.box);
    }
    // Layers: the position places the corner, the anchor only pivots.
    auto layer = Layer::create();
    layer->setPosition(10, 20);
    layer->setScale(0.5f);
    // A layer is 768 by 1024 and shrinks about its middle, so at half scale its corner moves in by
    // a quarter of each side, 192 and 256, on top of the position.
    expectRect(layer->getBoundingBox(), {10 + 192, 20 + 256, 384, 512});
}

TEST_F(NodeSpace, TouchesLandOnWhatIsDrawnInASqueezedLayer) {
    ScenePtr scene = startScene();
    auto layer = Layer::create();
    // The anchor on the top edge is what keeps y 1024 in place; with the default pivot in the
    // middle both edges would move.
    layer->setAnchorPoint({0.5f, 1.f});
    layer->setScaleY(0.85f);
    scene->addChild(layer);
    // Top edge fixed; the bottom rises by 15 % of the height.
    const float lift = 1024.f * 0.15f;
    expectPoint(layer->convertToWorldSpace({0, 1024}), {0, 1024});
    expectPoint(layer->convertToWorldSpace({768, 0}), {768, lift});

    // A touch on the window's bottom edge lands below the layer.
    const Vec2 bottom = director().convertToGL({384, 1024});
    // The bottom edge of the window is world y 0, which is 153.6 below the squeezed layer.
    // Dividing by the scale gives about -180.7 in the layer's own units.
    const Vec2 local = layer->convertToNodeSpace(bottom);
    EXPECT_NEAR(local.y, -lift / 0.85f, 1e-2f);
    EXPECT_LT(local.y, 0.f);

    auto n = Node::create();
    n->setContentSize({80, 40});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(300, 200);
    // The turn and the scale are there to be undone by the conversions. They pivot on the anchor,
    // here the node's centre, so that centre stays at (300, 200) in the layer.
    n->setRotation(30);
    n->setScale(1.5f);
    layer->addChild(n);
    // The world point where the node's centre is drawn converts back onto the node.
    const Vec2 drawn = n->convertToWorldSpace({40, 20});
    EXPECT_NEAR(drawn.y, lift + 200 * 0.85f, 1e-2f);
    expectPoint(layer->convertToNodeSpace(drawn), {300, 200});
    EXPECT_TRUE(n->getBoundingBox().containsPoint(layer->convertToNodeSpace(drawn)));
    expectPoint(n->convertToNodeSpace(drawn), {40, 20});

    // The same squeeze on the scene itself counts too.
    layer->setScaleY(1.f);
    // The layer is back at full height, so the squeeze comes from the scene alone and the same
    // figures hold; a conversion that stopped below the scene would miss it.
    scene->setAnchorPoint({0.5f, 1.f});
    scene->setScaleY(0.85f);
    EXPECT_NEAR(layer->convertToNodeSpace(bottom).y, -lift / 0.85f, 1e-2f);
    expectPoint(n->convertToNodeSpace(n->convertToWorldSpace({5, 7})), {5, 7});
}

TEST_F(NodeSpace, ConversionsRoundTripThroughNestedTransforms) {
    struct Level {
        Vec2 pos, anchor;
        Size size;
        float sx, sy, rot;
    };
    // Outermost level first. The levels mix uneven scales, a mirror, turns beyond a half circle
    // and anchors off the centre, so that a wrong order of steps shows up. No scale is zero, since
    // a flattened node cannot be converted back.
    const std::vector<Level> chain = {
        {{0, 0}, {0.5f, 1.f}, {768, 1024}, 1.f, 0.85f, 0},
        {{100, 50}, {0.5f, 0.5f}, {300, 200}, 1.2f, 0.8f, 33},
        {{20, -40}, {0, 1}, {64, 64}, -1.f, 2.f, -120},
        {{7, 9}, {0.25f, 0.75f}, {10, 30}, 0.5f, 0.5f, 270},
    };
    NodePtr root, parent, leaf;
    for (const Level& l : chain) {
        auto n = Node::create();
        n->setPosition(l.pos);
        n->setAnchorPoint(l.anchor);
        n->setContentSize(l.size);
        n->setScale(l.sx, l.sy);
        n->setRotation(l.rot);
        if (parent)
            parent->addChild(n);
        else
            root = n;
        // A child does not keep its ancestors alive, so root holds the outermost node while these
        // two move down the chain. After the loop both point at the innermost node.
        parent = leaf = n;
    }
    for (Vec2 p : {Vec2(0, 0), Vec2(384, 512), Vec2(-50, 2000), Vec2(767, 1)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // Both directions are tried, since an error in one of them could be hidden if it were
        // checked alone. The tolerance is wider than the default because rounding adds up over
        // four levels.
        expectPoint(leaf->convertToWorldSpace(leaf->convertToNodeSpace(p)), p, 1e-2f);
        expectPoint(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p, 1e-2f);
    }
    // World = the chain of parent transforms, leaf first.
    Vec2 byHand = {3, 4};
    // Each step takes the point from a node's space to its parent's, so the walk has to go
    // upwards; the transforms do not commute.
    for (const Node* n = leaf.get(); n; n = n->getParent())
        byHand = n->nodeToParentTransform().apply(byHand);
    expectPoint(leaf->convertToWorldSpace({3, 4}), byHand, 1e-3f);
}

TEST_F(NodeSpace, BoxesIncludeTheirEdgesAndZeroWidthBoxesStillHit) {
    auto probe = Node::create();
    probe->setContentSize({100, 50});
    probe->setAnchorPoint({0.5f, 0.5f});
    probe->setPosition(200, 300);
    // Flattens the box to the line x = 200 from y 275 to 325, which is 300 plus and minus 25.
    probe->setScaleX(0.f);
    const Rect line = probe->getBoundingBox();
    EXPECT_EQ(line.size.width, 0.f);
    struct Case {
        Rect other;
        bool hits;
    };
    // The third box ends at x 160 + 40 = 200 and y 260 + 15 = 275, so it meets the line in a
    // single point, and that counts as a hit. The misses start at x 201 and at y 326, one unit
    // beyond the edges.
    const Case cases[] = {
        {{150, 0, 100, 1000}, true},  // spans the line
        {{200, 310, 40, 40}, true},   // starts on the line
        {{160, 260, 40, 15}, true},   // ends on the line, touching the bottom edge
        {{201, 0, 100, 1000}, false}, {{150, 326, 100, 100}, false},  // above the top edge
    };
    for (const Case& c : cases) {
        // Asked both ways round, because the answer must not depend on which of the two boxes has
        // no width.
        EXPECT_EQ(line.intersectsRect(c.other), c.hits);
        EXPECT_EQ(c.other.intersectsRect(line), c.hits);
    }
    EXPECT_TRUE(line.containsPoint({200, 325}));
    EXPECT_FALSE(line.containsPoint({200.01f, 300}));
}

class RecordingRenderer : public Renderer {
  public:
    // Keeps only the texture's name. The sprites below are named by their image, so the list reads
    // as the drawing order.
    void drawTexture(const Texture& t, const Rect&, const Rect&, const DrawParams&) override {
        drawn.push_back(t.name);
    }
    std::vector<std::string> drawn;
};

TEST_F(NodeSpace, DrawingOrderPutsNegativeZBehindTheParent) {
    auto rec = std::make_unique<RecordingRenderer>();
    // Taken before the move: the engine owns the renderer from then on, and this pointer is good
    // for as long as the engine keeps it.
    RecordingRenderer* r = rec.get();
    engine_->setRenderer(std::move(rec));
    ScenePtr scene = startScene();
    auto parent = Sprite::create("parent");
    scene->addChild(parent);
    auto add = [&](const char* name, int z, Node* to) {
        auto s = Sprite::create(name);
        to->addChild(s, z);
        return s;
    };
    // Added out of z order on purpose, so the expected list cannot come from the order of adding.
    // The two with z 0 show that equals are drawn in the order they were added.
    auto neg1 = add("neg1", -1, parent.get());
    auto zeroA = add("zeroA", 0, parent.get());
    auto two = add("two", 2, parent.get());
    auto zeroB = add("zeroB", 0, parent.get());
    add("neg2", -2, parent.get());
    add("grandchild", -1, neg1.get());
    add("hiddenChild", 0, two.get());
    add("behindTwo", -5, two.get());

    r->drawn.clear();
    frames(1);
    // For each node, the children below zero come first, then the node itself, then the others.
    // The z order counts among siblings only: behindTwo has the lowest value of all, yet it comes
    // after zeroB because it moves with its parent, two.
    EXPECT_EQ(r->drawn, (std::vector<std::string>{"neg2", "grandchild", "neg1", "parent", "zeroA",
                                                  "zeroB", "behindTwo", "two", "hiddenChild"}));

    // A z change re-sorts and counts as a new arrival among equals; hidden subtrees vanish.
    ASSERT_EQ(parent->getChildren()[2], zeroA);
    // The value is the same as before, but setting it still moves the node behind its equals: the
    // children go from neg2, neg1, zeroA, zeroB, two to neg2, neg1, zeroB, zeroA, two.
    zeroA->setZOrder(0);
    two->setVisible(false);
    r->drawn.clear();
    frames(1);
    EXPECT_EQ(r->drawn,
              (std::vector<std::string>{"neg2", "grandchild", "neg1", "parent", "zeroB", "zeroA"}));
    EXPECT_EQ(parent->getChildren()[3], zeroA);
    EXPECT_EQ(zeroB->getZOrder(), 0);
}

TEST_F(NodeSpace, AddingTheNodeItselfOrAnAncestorAsItsChildIsRefused) {
    ScenePtr scene = startScene();
    NodePtr parent = addNode(scene);
    NodePtr node = Node::create();
    parent->addChild(node, 3, 7);
    {
        struct Case {
            const char* name;
            NodePtr child;
        };
        // These entries own the nodes as well. The inner block ends their life before the check
        // further down that the node is released, which they would otherwise defeat.
        const Case cases[] = {{"itself", node}, {"its parent", parent}, {"its scene", scene}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Node* const oldParent = c.child->getParent();
            const int z = c.child->getZOrder();
            const size_t logs = engine_->events().logs.size();
            // The z order 1 and tag 2 differ from the 3 and 7 given before, so a refusal that came
            // only after some fields were written would be noticed.
            node->addChild(c.child, 1, 2);
            EXPECT_EQ(engine_->events().logs.size(), logs + 1);
            EXPECT_EQ(c.child->getParent(), oldParent);
            EXPECT_EQ(c.child->getZOrder(), z);
            EXPECT_EQ(node->getChildrenCount(), 0u);
        }
    }
    EXPECT_EQ(node->getParent(), parent.get());
    EXPECT_EQ(node->getTag(), 7);
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    // The tree is whole: cleaning it up and releasing it come back.
    std::weak_ptr<Node> weak = node;
    node.reset();
    // The parent leaves the scene and then loses its last outside pointer. Had a node come to own
    // itself or its ancestor, the ring would keep itself alive and the weak pointer would not
    // expire.
    parent->removeFromParent();
    parent.reset();
    EXPECT_TRUE(weak.expired());
    frames(1);
}

TEST_F(NodeSpace, LookStaysWithItsNodeAndHiddenNodesKeepRunning) {
    auto rec = std::make_unique<DrawRecorder>();
    // Owned by the engine after the move below; the plain pointer is only for reading the records.
    DrawRecorder* r = rec.get();
    engine_->setRenderer(std::move(rec));
    ScenePtr scene = startScene();
    auto parent = Sprite::create("parent");
    parent->setOpacity(100);
    parent->setColor({255, 0, 0});
    scene->addChild(parent);
    parent->addChild(Sprite::create("child"));
    auto hidden = Sprite::create("hidden");
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto hiddenKid = Sprite::create("hiddenKid");
    hidden->addChild(hiddenKid);
    hidden->runAction(MoveBy::create(0.5f, {30, 0}));
    hiddenKid->runAction(RotateBy::create(0.5f, 90));
    int ticks = 0;
    hiddenKid->schedule(
        "tick", [&](float) { ++ticks; }, 0.25f);

    // The run has to cover the 0.5 s of both actions and two ticks of 0.25 s, yet stop short of a
    // third tick at 0.75 s.
    frames(1 + 30);
    // A frame that draws the scene adds two records, the parent and then its child, so the count
    // is even and the last two belong to one frame.
    ASSERT_EQ(r->records.size() % 2, 0u);
    const std::vector<DrawRecord> last(r->records.end() - 2, r->records.end());
    EXPECT_EQ(last[0].texture, "parent");
    EXPECT_EQ(last[0].params.opacity, 100);
    EXPECT_EQ(last[0].params.tint, (Color3B{255, 0, 0}));
    // Neither opacity nor tint reaches the child.
    EXPECT_EQ(last[1].texture, "child");
    EXPECT_EQ(last[1].params.opacity, 255);
    EXPECT_EQ(last[1].params.tint, kWhite);
    // Goes through the records of all the frames and not just the last, so a hidden sprite drawn
    // even once is caught.
    for (const DrawRecord& d : r->records) {
        EXPECT_NE(d.texture, "hidden");
        EXPECT_NE(d.texture, "hiddenKid");
    }
    // Unseen, the hidden subtree still moves, turns and ticks.
    EXPECT_FLOAT_EQ(hidden->getPositionX(), 30.f);
    // The child's own turn within its parent; the parent's move does not enter into it.
    EXPECT_FLOAT_EQ(hiddenKid->getRotation(), 90.f);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace enginetest
