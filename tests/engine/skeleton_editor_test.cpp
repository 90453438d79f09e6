// Skeleton files as the skeletal editor exports them, 3.x and 4.x (tests/fixtures/skeleton/
// editor, hand-made): bone transforms with shear and every inherit mode, both atlas styles
// with turned and stripped regions, region, mesh, weighted and linked mesh attachments, skins
// in both forms, every timeline kind with its curves, events, IK and transform constraints,
// and the one log line for what is skipped. Expected values come from the formats' meaning.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_engine.h"
#include "engine/draw_recorder.h"
#include "engine/temp_assets.h"
#include "platform/core/layer.h"
#include "platform/engine.h"
#include "platform/skeleton/skeleton_node.h"

namespace {

using eng::SkeletonNode;
using eng::Vec2;
using enginetest::DrawRecorder;
using enginetest::makeAssetEngine;
using enginetest::TempAssets;

constexpr double kPi = 3.14159265358979323846;
const char* const kDir = "skeleton/editor/";

// The cubic bezier from (0, 0) over (x1, y1), (x2, y2) to (1, 1) at x, found by dense sampling
// of the curve parameter: an independent reference for the runtime's solver.
double bezier(double x1, double y1, double x2, double y2, double x) {
    const auto at = [](double p1, double p2, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    double prevS = 0, prevX = 0;
    for (int i = 1; i <= 100000; ++i) {
        const double s = i / 100000.0, cx = at(x1, x2, s);
        if (cx >= x) {
            const double f = cx > prevX ? (x - prevX) / (cx - prevX) : 0;
            return at(y1, y2, prevS + (s - prevS) * f);
        }
        prevS = s, prevX = cx;
    }
    return 1;
}

void expectVec(Vec2 got, Vec2 want, double tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

// Plays the animation from its start to time t (seconds).
void playAt(SkeletonNode& n, const char* anim, float t, bool loop = false) {
    n.setAnimation(0, anim, loop);
    n.update(t);
}

class SkeletonEditorTest : public ::testing::Test {
  protected:
    std::shared_ptr<SkeletonNode> load(const std::string& json, const std::string& atlas) {
        auto node = SkeletonNode::create(kDir + json, kDir + atlas, 1.f);
        EXPECT_FALSE(node->isEmpty()) << json;
        return node;
    }
    const eng::SkeletonBone& bone(const SkeletonNode& n, const char* name) {
        const eng::SkeletonBone* b = n.findBone(name);
        EXPECT_NE(b, nullptr) << name;
        static const eng::SkeletonBone none;
        return b ? *b : none;
    }
    std::vector<std::string> logs() const {
        std::vector<std::string> out;
        for (const auto& l : engine_->events().logs) out.push_back(l.text);
        return out;
    }

    TempAssets writable_;
    std::unique_ptr<eng::Engine> engine_ = makeAssetEngine(GLIMMORA_TEST_FIXTURES, writable_);
};

// "p" sits at (100, 0) turned 90 degrees with scale x 2; each child sits 10 along it with
// another inherit mode; "m" mirrors x; "sheared" turns its axes by 30 and -20 degrees.
TEST_F(SkeletonEditorTest, BonesComposeShearAndEveryInheritMode) {
    auto n = load("bones.json", "page3.atlas");
    struct Case {
        const char* bone;
        Vec2 origin, x, y;
    };
    const float c30 = float(std::cos(kPi / 6)), s30 = 0.5f, c70 = float(std::cos(70 * kPi / 180)),
                s70 = float(std::sin(70 * kPi / 180));
    const Case cases[] = {
        {"p", {100, 0}, {0, 2}, {-1, 0}},
        {"normal", {100, 20}, {0, 2}, {-1, 0}},
        {"onlyTranslation", {100, 20}, {1, 0}, {0, 1}},
        // The parent's scale stays along its own (vertical) axis; its turn does not.
        {"noRotationOrReflection", {100, 20}, {1, 0}, {0, 2}},
        {"oldSwitches", {100, 20}, {1, 0}, {0, 2}},
        {"noScale", {100, 20}, {0, 1}, {-1, 0}},
        {"noScaleOrReflection", {100, 20}, {0, 1}, {-1, 0}},
        {"m", {-100, 0}, {-1, 0}, {0, 1}},
        {"mNoScale", {-110, 0}, {-1, 0}, {0, 1}},               // still mirrored
        {"mNoScaleOrReflection", {-110, 0}, {-1, 0}, {0, -1}},  // turned half round instead
        {"sheared", {0, 50}, {2 * c30, 2 * s30}, {c70, s70}},
        {"shearedChild",
         {float(10 * 2 * c30 + 10 * c70), float(50 + 10 * 2 * s30 + 10 * s70)},
         {2 * c30, 2 * s30},
         {c70, s70}},
    };
    for (const Case& c : cases) {
        const eng::AffineTransform& w = bone(*n, c.bone).world;
        expectVec({w.tx, w.ty}, c.origin, 1e-3, std::string(c.bone) + " origin");
        expectVec({w.a, w.b}, c.x, 1e-3, std::string(c.bone) + " x axis");
        expectVec({w.c, w.d}, c.y, 1e-3, std::string(c.bone) + " y axis");
    }
    // A shear timeline adds to the setup shear: (30, -20) + (-30, 20) leaves it square.
    playAt(*n, "shear", 1.f);
    const eng::AffineTransform& w = bone(*n, "sheared").world;
    expectVec({w.a, w.b}, {2, 0}, 1e-3, "unsheared x");
    expectVec({w.c, w.d}, {0, 1}, 1e-3, "unsheared y");
    EXPECT_TRUE(logs().empty());
}

// The same animation exported by both generations; where they mean the same they must agree.
class TimelineTest : public SkeletonEditorTest, public ::testing::WithParamInterface<int> {
  protected:
    std::shared_ptr<SkeletonNode> loadVersion() {
        return load(GetParam() == 3 ? "timelines3.json" : "timelines4.json",
                    GetParam() == 3 ? "page3.atlas" : "page4.atlas");
    }
};

TEST_P(TimelineTest, BoneTimelinesFollowTheirCurves) {
    auto n = loadVersion();
    for (const float t : {0.f, 0.25f, 0.5f, 0.8f, 1.f, 2.f}) {
        SCOPED_TRACE(t);
        playAt(*n, "move", t);
        const double k = std::min(t, 1.f);
        const eng::BonePose& a = bone(*n, "a").pose;
        // 170 to -170: the older export turns the short way through 180, the newer one goes
        // straight through 0.
        EXPECT_NEAR(a.rotation, GetParam() == 3 ? 170 + 20 * k : 170 - 340 * k, 1e-3);
        const double eased = bezier(0.25, 0, 0.75, 1, k);
        EXPECT_NEAR(a.x, 100 * eased, 1e-2);
        // Older: one curve for both axes; newer: y has no curve.
        EXPECT_NEAR(a.y, GetParam() == 3 ? 50 * eased : 50 * k, 1e-2);
        // Stepped: the first key holds until the next.
        EXPECT_NEAR(a.scaleX, t >= 1 ? 2 : 1, 1e-4);
        EXPECT_NEAR(a.scaleY, GetParam() == 3 ? (t >= 1 ? 3 : 1) : 1 + 2 * k, 1e-4);
        EXPECT_NEAR(a.shearX, 20 * k, 1e-3);
        EXPECT_NEAR(a.shearY, -10 * k, 1e-3);
        const eng::BonePose& b = bone(*n, "b").pose;
        // x: control points (0.5, 0) and (1, 0.5) of the way in both; y differs.
        EXPECT_NEAR(b.x, 50 + 10 * bezier(0.5, 0, 1, 0.5, k), 1e-2);
        EXPECT_NEAR(
            b.y,
            GetParam() == 3 ? 20 * bezier(0.5, 0, 1, 0.5, k) : 20 * bezier(0.25, 0, 0.75, 1, k),
            1e-2);
        // b's world place: a's transform applied to b's local position.
        const eng::AffineTransform& aw = bone(*n, "a").world;
        const Vec2 want = aw.apply({b.x, b.y});
        expectVec({bone(*n, "b").world.tx, bone(*n, "b").world.ty}, want, 1e-3, "b world");
        EXPECT_NEAR(aw.tx, a.x, 1e-4);
    }
}

TEST_P(TimelineTest, SlotColoursAttachmentsAndDrawOrderChangeAtTheirKeys) {
    auto n = loadVersion();
    const eng::Color4F setup = n->getSlotColor("s1");
    EXPECT_NEAR(setup.g, 128 / 255.0, 1e-3);
    struct Case {
        float t;
        const char* s2;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0.f, "plain", {"s1", "s2", "s3", "s4"}},     {0.25f, "plain", {"s1", "s2", "s3", "s4"}},
        {0.5f, "straight", {"s2", "s3", "s1", "s4"}}, {0.7f, "straight", {"s2", "s3", "s1", "s4"}},
        {0.75f, "", {"s2", "s3", "s1", "s4"}},        {0.9f, "", {"s1", "s2", "s3", "s4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        n->setToSetupPose();
        playAt(*n, "move", c.t);
        const eng::Color4F s1 = n->getSlotColor("s1");
        EXPECT_NEAR(s1.r, 1 - c.t, 1e-3);
        EXPECT_NEAR(s1.g, 1 - c.t, 1e-3);
        EXPECT_NEAR(s1.a, 1 - c.t, 1e-3);
        EXPECT_EQ(n->getAttachmentName("s2"), c.s2);
        std::vector<std::string> order = n->getDrawOrder();
        if (GetParam() == 3) order.push_back("s4");  // the older file has no fourth slot
        EXPECT_EQ(order, c.order);
        if (GetParam() == 4) {
            const eng::Color4F s2 = n->getSlotColor("s2"), s3 = n->getSlotColor("s3");
            const eng::Color4F s4 = n->getSlotColor("s4");
            EXPECT_NEAR(s2.r, 1 - c.t, 1e-3);
            EXPECT_NEAR(s2.b, c.t, 1e-3);
            EXPECT_NEAR(s2.a, 1, 1e-3);
            EXPECT_NEAR(s3.a, 1 - c.t, 1e-3);
            EXPECT_NEAR(s3.r, 1, 1e-3);
            EXPECT_NEAR(s4.r, 1 - c.t, 1e-3);  // the light colour of the two
            EXPECT_NEAR(s4.g, 1, 1e-3);
        }
    }
}

TEST_P(TimelineTest, DeformMovesMeshVertices) {
    auto n = loadVersion();
    for (const float t : {0.f, 0.5f, 1.f}) {
        playAt(*n, "move", t);
        const std::vector<Vec2> v = n->getAttachmentVertices("s3");
        ASSERT_EQ(v.size(), 4u);
        const eng::AffineTransform& bw = bone(*n, "b").world;
        expectVec(v[0], bw.apply({0, 10}), 1e-3, "vertex 0 stays");
        expectVec(v[1], bw.apply({10 + 5 * t, 10 + 5 * t}), 1e-3, "vertex 1 moves");
    }
}

TEST_P(TimelineTest, EventsReachTheListenerOnceEachAsTheyPass) {
    auto n = loadVersion();
    std::vector<eng::SkeletonEvent> got;
    n->setEventListener([&](SkeletonNode& node, const eng::SkeletonEvent& e) {
        EXPECT_EQ(&node, n.get());
        got.push_back(e);
    });
    n->setAnimation(0, "move", true);
    n->update(0.25f);  // the key at 0
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "step");
    EXPECT_EQ(got[0].intValue, 1);
    EXPECT_FLOAT_EQ(got[0].floatValue, 0.5f);
    EXPECT_EQ(got[0].stringValue, "left");
    EXPECT_EQ(got[0].animation, "move");
    n->update(0.25f);  // 0.5 is not passed yet: keys fire once the time is beyond them
    EXPECT_EQ(got.size(), 1u);
    n->update(0.1f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].intValue, 2);
    EXPECT_EQ(got[1].stringValue, "right");
    EXPECT_FLOAT_EQ(got[1].floatValue, 0.5f);  // from the event's own defaults
    EXPECT_FLOAT_EQ(got[1].time, 0.5f);
    n->update(0.5f);  // wraps at 1: "hit" at the end, "step" at the start of the next loop
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2].name, "hit");
    EXPECT_EQ(got[3].name, "step");
    got.clear();
    n->update(100.f);  // a huge step reports each key a bounded number of times
    EXPECT_LE(got.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(BothExports, TimelineTest, ::testing::Values(3, 4));

TEST_F(SkeletonEditorTest, AListenerMayRemoveTheSkeletonItHears) {
    auto scene = eng::Scene::create();
    engine_->director().runWithScene(scene);
    auto n = load("timelines3.json", "page3.atlas");
    scene->addChild(n);
    std::weak_ptr<SkeletonNode> weak = n;
    int heard = 0;
    n->setEventListener([&heard](SkeletonNode& node, const eng::SkeletonEvent&) {
        ++heard;
        node.removeFromParent();
    });
    n->setAnimation(0, "move", true);
    n.reset();
    for (int i = 0; i < 5; ++i) engine_->director().mainLoop();
    EXPECT_GE(heard, 1);
    EXPECT_TRUE(weak.expired());
}

// body: a weighted mesh over b1 (origin) and b2 (100, 0); vertex 1 is half each bone's.
TEST_F(SkeletonEditorTest, WeightedMeshFollowsItsBones) {
    auto n = load("mesh.json", "page4.atlas");
    struct Case {
        float t, degrees;  // b2's turn
    };
    for (const Case c : {Case{0, 0}, Case{0.5f, 45}, Case{1, 90}}) {
        SCOPED_TRACE(c.t);
        playAt(*n, "bend", c.t);
        const double r = c.degrees * kPi / 180;
        const auto b2 = [r](double x, double y) {
            return Vec2(float(100 + x * std::cos(r) - y * std::sin(r)),
                        float(x * std::sin(r) + y * std::cos(r)));
        };
        const std::vector<Vec2> v = n->getAttachmentVertices("body");
        ASSERT_EQ(v.size(), 5u);
        expectVec(v[0], {0, 0}, 1e-3, "v0 on b1");
        expectVec(v[1], Vec2(25, 0) + b2(-50, 0) * 0.5f, 1e-3, "v1 half and half");
        expectVec(v[2], b2(0, 0), 1e-3, "v2 on b2");
        expectVec(v[3], b2(0, 50), 1e-3, "v3 on b2");
        expectVec(v[4], {0, 50}, 1e-3, "v4 on b1");
    }
}

// Keeps the meshes it is asked to draw, beside the quads.
struct Triangles {
    std::string texture;
    std::vector<eng::TexturedVertex> v;
    std::vector<uint16_t> i;
    eng::DrawParams params;
};
class Recorder : public DrawRecorder {
  public:
    void drawTriangles(const eng::Texture& tex, const eng::TexturedVertex* v, size_t n,
                       const uint16_t* i, size_t m, const eng::DrawParams& p) override {
        meshes.push_back({tex.name, {v, v + n}, {i, i + m}, p});
    }
    std::vector<Triangles> meshes;
};

// What the renderer is handed: mesh uvs on the page (turned regions mapped), region quads,
// colours and blend modes.
TEST_F(SkeletonEditorTest, DrawsMeshesAsTrianglesAndRegionsAsQuads) {
    for (const char* atlas : {"page3.atlas", "page4.atlas"}) {
        SCOPED_TRACE(atlas);
        auto n = load("mesh.json", atlas);
        Recorder r;
        n->draw(r, n->nodeToWorldTransform());
        ASSERT_EQ(r.meshes.size(), 2u);
        const Triangles& body = r.meshes[0];
        EXPECT_EQ(body.texture, "skeleton/editor/page.png");
        EXPECT_EQ(body.i, (std::vector<uint16_t>{0, 1, 4, 1, 3, 4, 1, 2, 3}));
        EXPECT_EQ(body.params.blend, eng::BlendMode::Multiply);
        // "white" is 8 x 8 at (8, 12) from the page's top; uv (0, 1) is its bottom-left
        // corner, 32 - 20 = 12 up from the page's bottom.
        expectVec(body.v[0].uv, {8, 12}, 1e-4, "body uv 0");
        expectVec(body.v[3].uv, {16, 20}, 1e-4, "body uv 3");
        const Triangles& flag = r.meshes[1];
        EXPECT_EQ(flag.params.blend, eng::BlendMode::Additive);
        expectVec(flag.v[0].pos, {0, 80}, 1e-4, "flag vertex 0 on its pole");
        // "quad" (8 x 4) was turned a quarter counter-clockwise into the 4 x 8 at the page's
        // corner: its top-left corner (uv 0, 0) lies at the footprint's bottom-left, its
        // top-right at the footprint's top-left.
        expectVec(flag.v[0].uv, {0, 24}, 1e-4, "flag uv top-left");
        expectVec(flag.v[1].uv, {0, 32}, 1e-4, "flag uv top-right");
        expectVec(flag.v[2].uv, {4, 32}, 1e-4, "flag uv bottom-right");
        expectVec(flag.v[3].uv, {4, 24}, 1e-4, "flag uv bottom-left");
        // Regions: the stripped "trim" draws its packed 8 x 8 where it lay in the 16 x 16
        // image (offset 4, 2), at twice the size, half transparent.
        ASSERT_EQ(r.records.size(), 4u);
        const auto& face = r.records[0];
        EXPECT_EQ(face.src, eng::Rect(0, 24, 4, 8));  // the footprint, turned
        EXPECT_EQ(face.dst, eng::Rect(-10, -20, 20, 40));
        const auto& ghost = r.records[1];
        EXPECT_EQ(ghost.src, eng::Rect(20, 24, 8, 8));
        EXPECT_EQ(ghost.dst, eng::Rect(-8, -8, 16, 16));
        expectVec(ghost.centre(), {-50, -4}, 1e-4, "ghost centre");
        EXPECT_EQ(ghost.params.opacity, 128);
        // The face's footprint top-left holds the image's top-right corner.
        const double r30 = kPi / 6;
        const Vec2 topRight(float(100 + 20 * std::cos(r30) - 10 * std::sin(r30)),
                            float(50 + 20 * std::sin(r30) + 10 * std::cos(r30)));
        expectVec(face.params.toWorld.apply({face.dst.minX(), face.dst.maxY()}), topRight, 1e-3,
                  "footprint corner");
    }
    EXPECT_TRUE(logs().empty());
}

// Meshes are posed when their bones, deform offsets or attachments change, and drawing and
// boxes (the game's hit tests) read what was posed: a change between two frames must show at
// once. Each case takes a node by a longer road to the state that a fresh node reaches
// directly; the last step must change what the node measures, and after it both must measure
// and draw alike.
TEST_F(SkeletonEditorTest, MeshesFollowEveryChangeBeforeTheNextFrame) {
    using Steps = void (*)(SkeletonNode&);
    struct Case {
        const char* name;
        Steps road, lastStep, direct;
    };
    const Case cases[] = {
        {"an animation set again, read before the next frame",
         [](SkeletonNode& n) { playAt(n, "bend", 1.f); },
         [](SkeletonNode& n) { n.setAnimation(0, "bend", false); },
         [](SkeletonNode& n) { n.setAnimation(0, "bend", false); }},
        {"the bones back in the setup pose", [](SkeletonNode& n) { playAt(n, "bend", 1.f); },
         [](SkeletonNode& n) {
             n.clearTracks();
             n.setBonesToSetupPose();
         },
         [](SkeletonNode&) {}},
        {"the slots back in the setup pose, without the deform",
         [](SkeletonNode& n) { playAt(n, "wave", 1.f); },
         [](SkeletonNode& n) {
             n.clearTracks();
             n.setSlotsToSetupPose();
         },
         [](SkeletonNode&) {}},
        {"a mesh hidden", [](SkeletonNode& n) { playAt(n, "bend", 0.5f); },
         [](SkeletonNode& n) { n.setAttachment("body", ""); },
         [](SkeletonNode& n) {
             n.setAttachment("body", "");
             playAt(n, "bend", 0.5f);
         }},
        {"a mesh shown again",
         [](SkeletonNode& n) {
             n.setAttachment("body", "");
             playAt(n, "bend", 1.f);
         },
         [](SkeletonNode& n) { n.setAttachment("body", "body"); },
         [](SkeletonNode& n) { playAt(n, "bend", 1.f); }},
        // The linked mesh has the parent's shape and deform keys but its own image.
        {"another skin", [](SkeletonNode& n) { playAt(n, "wave", 0.5f); },
         [](SkeletonNode& n) { n.setSkin("alt"); },
         [](SkeletonNode& n) {
             n.setSkin("alt");
             playAt(n, "wave", 0.5f);
         }},
        {"the node moved", [](SkeletonNode& n) { playAt(n, "bend", 1.f); },
         [](SkeletonNode& n) { n.setPosition(30, 40); },
         [](SkeletonNode& n) {
             n.setPosition(30, 40);
             playAt(n, "bend", 1.f);
         }},
    };
    // What the node shows, as its box, its slots' vertices and what it draws.
    struct Seen {
        eng::Rect box;
        std::vector<std::vector<Vec2>> vertices;
        std::vector<std::vector<Vec2>> drawn;  // per mesh drawn: corners, then uvs
        bool operator==(const Seen&) const = default;
    };
    const auto see = [](SkeletonNode& n) {
        Seen s{n.getBoundingBox(), {}, {}};
        for (const eng::SlotData& slot : n.getData()->slots())
            s.vertices.push_back(n.getAttachmentVertices(slot.name));
        Recorder r;
        n.draw(r, n.nodeToParentTransform());
        for (const Triangles& m : r.meshes) {
            std::vector<Vec2> corners;
            for (const eng::TexturedVertex& v : m.v) corners.push_back(v.pos);
            for (const eng::TexturedVertex& v : m.v) corners.push_back(v.uv);
            s.drawn.push_back(corners);
        }
        return s;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto byRoad = load("mesh.json", "page4.atlas"), direct = load("mesh.json", "page4.atlas");
        c.road(*byRoad);
        c.direct(*direct);
        const Seen want = see(*direct);
        EXPECT_NE(see(*byRoad), want) << "the last step changes nothing";
        c.lastStep(*byRoad);
        const Seen got = see(*byRoad);
        EXPECT_EQ(got.box, want.box);
        EXPECT_EQ(got.vertices, want.vertices);
        EXPECT_EQ(got.drawn, want.drawn);
    }
}

TEST_F(SkeletonEditorTest, TurnedRegionsKeepTheirBoundsUpright) {
    auto n = load("mesh.json", "page4.atlas");
    // "face": 40 x 20 turned 30 degrees about (100, 50).
    const std::vector<Vec2> face = n->getAttachmentVertices("face");
    ASSERT_EQ(face.size(), 4u);
    const double r = kPi / 6;
    expectVec(face[0],
              {float(100 - 20 * std::cos(r) + 10 * std::sin(r)),
               float(50 - 20 * std::sin(r) - 10 * std::cos(r))},
              1e-3, "bottom-left");
    const std::vector<Vec2> turn = n->getAttachmentVertices("turn");
    ASSERT_EQ(turn.size(), 4u);
    expectVec(turn[0], {100, -50}, 1e-4, "270: as wide as the image");
    expectVec(turn[2], {140, -30}, 1e-4, "270: as tall as the image");
}

TEST_F(SkeletonEditorTest, LinkedMeshSharesItsParentsShapeAndDeform) {
    auto n = load("mesh.json", "page4.atlas");
    ASSERT_TRUE(n->setSkin("alt"));
    EXPECT_FALSE(n->setSkin("nope"));
    const auto* alt = n->getData()->findSkin("alt");
    ASSERT_NE(alt, nullptr);
    const int flagSlot = n->getData()->findSlot("flag");
    const eng::Attachment* linked = alt->attachments.at({size_t(flagSlot), "flag"});
    const eng::Attachment* parent =
        n->getData()->defaultSkin()->attachments.at({size_t(flagSlot), "flag"});
    ASSERT_NE(linked, parent);
    EXPECT_EQ(linked->shape, parent->shape);
    EXPECT_EQ(linked->deformSource, parent);
    // Its own region: "straight", 8 x 4 at (52, 0), as it is.
    expectVec(linked->uvs[0], {52, 0}, 1e-4, "linked uv 0");
    expectVec(linked->uvs[2], {60, 4}, 1e-4, "linked uv 2");
    // The skin switch shows the linked mesh, and the parent's deform keys move it.
    playAt(*n, "wave", 1.f);
    const std::vector<Vec2> v = n->getAttachmentVertices("flag");
    ASSERT_EQ(v.size(), 4u);
    expectVec(v[1], {40, 90}, 1e-3, "deformed");
    expectVec(v[3], {0, 60}, 1e-3, "not deformed");
    ASSERT_TRUE(n->setSkin(""));
    playAt(*n, "wave", 0.5f);
    expectVec(n->getAttachmentVertices("flag")[2], {40, 65}, 1e-3, "default skin, half way");
}

// ---- constraints ----

TEST_F(SkeletonEditorTest, OneBoneIkPointsAtItsTargetByItsMix) {
    auto n = load("ik.json", "page3.atlas");
    EXPECT_NEAR(bone(*n, "arm").pose.rotation, 90, 1e-3);
    // Mix from 1 to 0 with a symmetric ease: half at 0.5.
    for (const float t : {0.f, 0.25f, 0.5f, 1.f}) {
        playAt(*n, "ikmix", t);
        EXPECT_NEAR(bone(*n, "arm").pose.rotation, 90 * (1 - bezier(0.25, 0, 0.75, 1, t)), 1e-2)
            << t;
    }
    // Stretch: "reach" is 50 long, its target 80 away: it scales to reach it.
    const eng::AffineTransform& w = bone(*n, "reach").world;
    expectVec(w.apply({50, 0}), {-200, 80}, 1e-3, "stretched tip");
}

// upper (200, 0) and lower (100 along it), both 100 long, target at (300, 100).
TEST_F(SkeletonEditorTest, TwoBoneIkBendsTheChainToReachItsTarget) {
    auto n = load("ik.json", "page3.atlas");
    struct Case {
        const char* anim;  // "" for the setup pose
        Vec2 elbow;
    };
    for (const Case& c : {Case{"", {300, 0}}, Case{"ikmix", {200, 100}}}) {
        SCOPED_TRACE(c.anim);
        if (*c.anim) playAt(*n, c.anim, 0.5f);  // bend negative from its only key on
        const eng::AffineTransform& lower = bone(*n, "lower").world;
        expectVec({lower.tx, lower.ty}, c.elbow, 1e-2, "elbow");
        expectVec(lower.apply({100, 0}), {300, 100}, 1e-2, "tip on the target");
    }
}

// leader: at (50, -50), turned 30, scale x 2.
TEST_F(SkeletonEditorTest, TransformConstraintsMoveBonesTowardTheirTarget) {
    auto n = load("ik.json", "page3.atlas");
    const double r30 = kPi / 6;
    // follow: the leader's turn plus 10, at the leader's point (5, 0), its scale.
    const eng::AffineTransform& f = bone(*n, "follower").world;
    expectVec({f.tx, f.ty}, {float(50 + 10 * std::cos(r30)), float(-50 + 10 * std::sin(r30))}, 1e-3,
              "follower place");
    EXPECT_NEAR(std::atan2(f.b, f.a) * 180 / kPi, 40, 1e-3);
    EXPECT_NEAR(std::hypot(f.a, f.b), 2, 1e-3);
    // halfway: half the turn, half the way, half the extra scale; shear mix 0.
    const eng::AffineTransform& h = bone(*n, "half").world;
    expectVec({h.tx, h.ty}, {0, -75}, 1e-3, "half place");
    EXPECT_NEAR(std::atan2(h.b, h.a) * 180 / kPi, 15, 1e-3);
    EXPECT_NEAR(std::hypot(h.a, h.b), 1.5, 1e-3);
    // Local: its rotation becomes the leader's (30); relative: adds it (10 + 30).
    EXPECT_NEAR(bone(*n, "local").pose.rotation, 30, 1e-3);
    EXPECT_NEAR(bone(*n, "relative").pose.rotation, 40, 1e-3);
    // A transform timeline fades the follow out.
    playAt(*n, "fade", 1.f);
    EXPECT_NEAR(bone(*n, "follower").world.tx, -50, 1e-3);
    EXPECT_NEAR(std::atan2(bone(*n, "follower").world.b, bone(*n, "follower").world.a), 0, 1e-4);
}

// ---- what is not drawn ----

TEST_F(SkeletonEditorTest, SkippedFeaturesAreNamedInOneLogLine) {
    const size_t before = logs().size();
    auto n = load("skipped.json", "page4.atlas");
    const auto lines = logs();
    ASSERT_EQ(lines.size(), before + 1);
    const std::string& line = lines.back();
    for (const char* what : {"skipped.json", "bounding box attachments (1)", "path attachments (1)",
                             "point attachments (1)", "clipping attachments (1)",
                             "path constraints (1)", "screen blending"}) {
        EXPECT_NE(line.find(what), std::string::npos) << what << " in: " << line;
    }
    // Only the region is drawn; the skipped slots show nothing and have no box.
    DrawRecorder r;
    n->draw(r, n->nodeToWorldTransform());
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.records[0].params.blend, eng::BlendMode::Additive);
    EXPECT_EQ(n->getBoundingBox(), eng::Rect(-5, -5, 10, 10));
    EXPECT_TRUE(n->setAttachment("box", "hitbox"));
    n->setAnimation(0, "idle", true);
    n->update(0.1f);
    EXPECT_EQ(logs().size(), before + 1);
}

TEST(SkeletonEditorBadFileTest, EachGivesOneLogLineAndAnEmptySkeleton) {
    const std::string mesh = TempAssets::readFixture("skeleton/editor/mesh.json");
    const std::string timelines = TempAssets::readFixture("skeleton/editor/timelines4.json");
    const auto replaced = [](std::string s, const std::string& from, const std::string& to) {
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string json;
    };
    const Case cases[] = {
        {"version 5", replaced(mesh, "\"4.1.17\"", "\"5.0.1\"")},
        {"triangle past the vertices", replaced(mesh, "0, 1, 4, 1, 3, 4", "0, 1, 9, 1, 3, 4")},
        {"weights past the list", replaced(mesh, "1, 1, 0, 50, 1\n", "1, 1, 0, 50\n")},
        {"weight on a missing bone", replaced(mesh, "1, 2, 0, 50, 1", "1, 7, 0, 50, 1")},
        {"odd uvs", replaced(mesh, "[ 0, 0, 1, 0, 1, 1, 0, 1 ]", "[ 0, 0, 1, 0, 1, 1, 0 ]")},
        {"linked mesh without parent", replaced(mesh, "\"parent\": \"flag\", ", "")},
        {"linked to a missing skin",
         replaced(mesh, "\"skin\": \"default\", \"width\"", "\"skin\": \"gone\", \"width\"")},
        {"unknown inherit mode", replaced(TempAssets::readFixture("skeleton/editor/bones.json"),
                                          "\"onlyTranslation\" }", "\"sideways\" }")},
        {"curve too short", replaced(timelines, "[ 0.25, 0, 0.75, 100 ]", "[ 0.25, 0 ]")},
        {"unknown curve", replaced(timelines, "\"stepped\"", "\"wobbly\"")},
        {"unknown bone timeline", replaced(timelines, "\"shearx\"", "\"shearz\"")},
        {"deform past the vertices", replaced(timelines, "\"offset\": 2,", "\"offset\": 7,")},
        {"draw order onto another slot", replaced(timelines, "\"offset\": 2 }", "\"offset\": 9 }")},
        {"unknown event", replaced(timelines, "\"name\": \"hit\" }", "\"name\": \"miss\" }")},
        {"bad colour", replaced(timelines, "\"ff8080ff\"", "\"pinkish\"")},
        {"negative key time",
         replaced(mesh, "{ \"time\": 1, \"value\": 90 }", "{ \"time\": -1, \"value\": 90 }")},
    };
    TempAssets assets, writable;
    for (const char* f : {"page.png", "page4.atlas", "page3.atlas"}) {
        assets.copyFixture(std::string("skeleton/editor/") + f);
    }
    auto engine = makeAssetEngine(assets.root(), writable);
    for (const Case& c : cases) {
        const std::string file = std::string("skeleton/editor/") + c.name + ".json";
        assets.write(file, c.json);
        const size_t before = engine->events().logs.size();
        auto node = SkeletonNode::create(file, "skeleton/editor/page4.atlas", 1.f);
        EXPECT_TRUE(node->isEmpty()) << c.name;
        ASSERT_EQ(engine->events().logs.size(), before + 1) << c.name;
        EXPECT_NE(engine->events().logs.back().text.find(file), std::string::npos) << c.name;
        DrawRecorder r;
        node->draw(r, node->nodeToWorldTransform());
        EXPECT_TRUE(r.records.empty()) << c.name;
    }
}

}  // namespace
