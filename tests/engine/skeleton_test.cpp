// Skeleton nodes: the setup pose of a two-bone arm (counter-clockwise bone angles under a
// clockwise node rotation), keyframe interpolation, looping, queues, the bounding box,
// drawing, frames on stage, and bad skeleton and atlas files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/asset_engine.h"
#include "engine/draw_recorder.h"
#include "engine/temp_assets.h"
#include "platform/core/layer.h"
#include "platform/engine.h"
#include "platform/skeleton/skeleton_node.h"

namespace {

using eng::Rect;
using eng::SkeletonNode;
using eng::Vec2;
using enginetest::DrawRecorder;
using enginetest::makeAssetEngine;
using enginetest::TempAssets;

constexpr double kPi = 3.14159265358979323846;

// A missing bone fails the test through EXPECT and yields a zero vector, so the caller runs on
// without reading a null pointer. ASSERT would not compile here, because it returns void and this
// function returns a value.
Vec2 boneAt(const SkeletonNode& node, const char* bone, Vec2 local = {0, 0}) {
    const eng::SkeletonBone* b = node.findBone(bone);
    EXPECT_NE(b, nullptr) << bone;
    return b ? b->world.apply(local) : Vec2{};
}

// Counter-clockwise degrees of the bone's x axis in the skeleton's space.
double boneAngle(const SkeletonNode& node, const char* bone) {
    // The angle comes from the x axis column (a, b) of the bone's world matrix. atan2 gives -180
    // to 180 degrees, so a bone pointing left can read as either 180 or -180 after rounding;
    // compare such an angle by its absolute value.
    const eng::SkeletonBone* b = node.findBone(bone);
    EXPECT_NE(b, nullptr) << bone;
    return b ? std::atan2(b->world.b, b->world.a) * 180.0 / kPi : 0.0;
}

// Compares with a tolerance because the boxes come out of float rotations. The label in what tells
// which stage of a longer test failed.
void expectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3) << what;
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << what;
}

// Works on a copy and changes the first match alone. A missing pattern fails the test, so an
// edited fixture cannot quietly turn a damaged-file case into an intact one.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
}

class SkeletonTest : public ::testing::Test {
  protected:
    // The order of these members matters: the engine is built on the writable folder, and the node
    // is created once the engine exists. Destruction runs the other way, so the fixture lets go of
    // the node before the engine goes.
    TempAssets writable_;
    std::unique_ptr<eng::Engine> engine_ = makeAssetEngine(GLIMMORA_TEST_FIXTURES, writable_);
    std::shared_ptr<SkeletonNode> arm_ =
        SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas", 1.f);
};

// The arm: "upper" at (10, 20) turned 90 degrees counter-clockwise (pointing up), "lower" 50
// along it and turned 90 more (pointing left).
TEST_F(SkeletonTest, SetupPoseComposesTheBoneChain) {
    ASSERT_FALSE(arm_->isEmpty());
    EXPECT_EQ(engine_->events().logs.size(), 0u);
    // The node reports no content size even with a pose loaded; its extent has to be asked for
    // through getBoundingBox.
    EXPECT_EQ(arm_->getContentSize(), eng::Size(0, 0));
    const Vec2 upper = boneAt(*arm_, "upper");
    EXPECT_NEAR(upper.x, 10, 1e-4);
    EXPECT_NEAR(upper.y, 20, 1e-4);
    EXPECT_NEAR(boneAngle(*arm_, "upper"), 90, 1e-3);
    // Upper points along (0, 1), so 50 along it from (10, 20) lands at (10, 70).
    const Vec2 lower = boneAt(*arm_, "lower");
    EXPECT_NEAR(lower.x, 10, 1e-4);
    EXPECT_NEAR(lower.y, 70, 1e-4);
    // The absolute value accepts both 180 and -180, which are the same direction.
    EXPECT_NEAR(std::fabs(boneAngle(*arm_, "lower")), 180, 1e-3);
    // Lower points along (-1, 0), so its local point (10, 0) is 10 to the left of (10, 70), at (0,
    // 70).
    const Vec2 tip = boneAt(*arm_, "lower", {10, 0});
    EXPECT_NEAR(tip.x, 0, 1e-4);
    EXPECT_NEAR(tip.y, 70, 1e-4);
}

// "Lift": upper turns by 0 at 0 s, -30 at 0.25 s, -90 at 1 s (keys stored out of order);
// lower moves up by 12 over the second.
TEST_F(SkeletonTest, KeyframesInterpolateLinearly) {
    struct Case {
        float time;
        double upperAngle;
    };
    // Expected angles are 90 plus the interpolated key. At 0.125 s the turn is half of -30, giving
    // 75. At 0.5 s a third of the way from -30 to -90 has passed, so the turn is -50 and the angle
    // 40. At 3 s the last key still holds.
    const Case cases[] = {{0, 90},      {0.125f, 75}, {0.25f, 60}, {0.5f, 40},
                          {0.625f, 30}, {1.f, 0},     {3.f, 0}};
    for (const Case& c : cases) {
        // Setting the animation again restarts the track at zero, so the single update below takes
        // it straight to the time of the case, whatever the previous case left behind.
        arm_->setAnimation(0, "Lift", false);
        arm_->update(c.time);
        EXPECT_NEAR(boneAngle(*arm_, "upper"), c.upperAngle, 1e-3) << c.time;
        const double th = c.upperAngle * kPi / 180.0;
        // Lower's upward move stops growing at the last key, so the time is capped at one second
        // for the 3 s case.
        const double up = 12.0 * std::min(c.time, 1.f);
        const Vec2 lower = boneAt(*arm_, "lower");
        // Lower's local offset (50, up) is turned by upper's angle and added to (10, 20). At 0.5 s
        // the angle is 40 and up is 6, so x is 10 + 38.30 - 3.86 = 44.45.
        EXPECT_NEAR(lower.x, 10 + 50 * std::cos(th) - up * std::sin(th), 1e-3) << c.time;
        EXPECT_NEAR(lower.y, 20 + 50 * std::sin(th) + up * std::cos(th), 1e-3) << c.time;
    }
}

TEST_F(SkeletonTest, ScaleKeysMultiplyAndReachTheChildren) {
    arm_->setAnimation(0, "Grow", false);  // root scale (1, 1) -> (2, 3) over 0.5 s
    // Halfway through the keys the root scale is (1.5, 2), which takes lower from (10, 70) to (15,
    // 140).
    arm_->update(0.25f);
    Vec2 lower = boneAt(*arm_, "lower");
    EXPECT_NEAR(lower.x, 15, 1e-3);
    EXPECT_NEAR(lower.y, 140, 1e-3);
    // The track is now at 0.75 s, past the end of the 0.5 s animation, so the final scale (2, 3)
    // holds and gives (20, 210).
    arm_->update(0.5f);
    lower = boneAt(*arm_, "lower");
    EXPECT_NEAR(lower.x, 20, 1e-3);
    EXPECT_NEAR(lower.y, 210, 1e-3);
}

TEST_F(SkeletonTest, LoopingRepeatsAndOneShotHoldsItsLastPose) {
    struct Case {
        bool loop;
        float time;
        double upperAngle;
    };
    // Lift lasts one second. Looping wraps 1.25 s to 0.25 s (angle 60) and 2.5 s to 0.5 s (angle
    // 40), while a one-shot stays at angle 0 once past its end. At 0.5 s both modes agree.
    const Case cases[] = {{true, 1.25f, 60}, {false, 1.25f, 0}, {true, 2.5f, 40},
                          {false, 2.5f, 0},  {true, 0.5f, 40},  {false, 0.5f, 40}};
    for (const Case& c : cases) {
        arm_->setAnimation(0, "Lift", c.loop);
        // Small steps carry the track over the loop boundary the way frames do. Eighths are exact
        // in binary, so the sum does not drift, and the small margin keeps the loop from taking an
        // extra step: 1.25 s is exactly ten.
        for (float t = 0; t < c.time - 1e-4f; t += 0.125f) arm_->update(0.125f);
        EXPECT_NEAR(boneAngle(*arm_, "upper"), c.upperAngle, 1e-3)
            << (c.loop ? "loop " : "once ") << c.time;
        // A finished one-shot still counts as the current animation of its track.
        EXPECT_EQ(arm_->getCurrentAnimationName(0), "Lift");
    }
}

TEST_F(SkeletonTest, TimeScaleSpeedsTracks) {
    arm_->setAnimation(0, "Lift", false);
    arm_->setTimeScale(0.5f);
    arm_->update(1.f);
    // Track time is the scaled time: one second at half speed is 0.5 s, where Lift has the upper
    // bone at 40 degrees.
    EXPECT_NEAR(arm_->getTrackTime(0), 0.5f, 1e-5);
    EXPECT_NEAR(boneAngle(*arm_, "upper"), 40, 1e-3);
}

TEST_F(SkeletonTest, QueuedAnimationFollowsTheCurrentOne) {
    arm_->setAnimation(0, "Grow", false);  // 0.5 s
    arm_->addAnimation(0, "Lift", false);
    arm_->update(0.4f);
    EXPECT_EQ(arm_->getCurrentAnimationName(0), "Grow");
    // The total is 0.6 s, and Grow ends at 0.5 s. The 0.1 s left over goes to Lift, so a change
    // between two frames loses no time.
    arm_->update(0.2f);
    EXPECT_EQ(arm_->getCurrentAnimationName(0), "Lift");
    EXPECT_NEAR(arm_->getTrackTime(0), 0.1f, 1e-5);

    // After a looping one: at the end of the loop in progress.
    arm_->setAnimation(0, "Lift", true);
    // This is halfway through the second loop, which ends at 2 s. Grow therefore has to wait
    // through 1.9 s and start inside the next step, which reaches 2.1 s and leaves it at 0.1 s.
    arm_->update(1.5f);
    arm_->addAnimation(0, "Grow", false);
    arm_->update(0.4f);
    EXPECT_EQ(arm_->getCurrentAnimationName(0), "Lift");
    arm_->update(0.2f);
    EXPECT_EQ(arm_->getCurrentAnimationName(0), "Grow");
    EXPECT_NEAR(arm_->getTrackTime(0), 0.1f, 1e-5);
}

TEST_F(SkeletonTest, ClearAndSetupPoseGoBackToTheSetup) {
    arm_->setAnimation(0, "Lift", false);
    arm_->setAnimation(1, "Grow", false);
    arm_->update(0.5f);
    // Makes sure the pose really left the setup (Lift has upper at 40 degrees here); otherwise the
    // checks after the reset would prove nothing.
    ASSERT_GT(std::fabs(boneAngle(*arm_, "upper") - 90), 1);
    arm_->clearTracks();
    arm_->setToSetupPose();
    // A track with nothing on it reports an empty name.
    EXPECT_EQ(arm_->getCurrentAnimationName(0), "");
    EXPECT_NEAR(boneAngle(*arm_, "upper"), 90, 1e-3);
    EXPECT_NEAR(boneAt(*arm_, "lower").y, 70, 1e-3);
    arm_->update(0.5f);  // nothing plays: it stays put
    EXPECT_NEAR(boneAt(*arm_, "lower").y, 70, 1e-3);
    // A second track adds to the first: Lift's rotation under Grow's scale.
    arm_->setAnimation(0, "Lift", false);
    arm_->setAnimation(1, "Grow", false);
    // One second is twice the length of Grow, which holds its final scale (2, 3) on track 1 while
    // Lift reaches its last key.
    arm_->update(1.f);
    EXPECT_EQ(arm_->getCurrentAnimationName(1), "Grow");
    const Vec2 lower = boneAt(*arm_, "lower");
    EXPECT_NEAR(lower.x, 2 * 60, 1e-3);  // upper points right: (10 + 50, 20 + 12) scaled
    EXPECT_NEAR(lower.y, 3 * (20 + 12), 1e-3);
}

TEST_F(SkeletonTest, UnknownAnimationLogsAndChangesNothing) {
    arm_->setAnimation(0, "Lift", true);
    arm_->update(0.5f);
    const size_t before = engine_->events().logs.size();
    arm_->setAnimation(0, "Dance", true);
    arm_->addAnimation(0, "Dance", true);
    // Setting and queueing an unknown name log one line each. Neither disturbs Lift, which keeps
    // its place at 0.5 s.
    EXPECT_EQ(engine_->events().logs.size(), before + 2);
    EXPECT_NE(engine_->events().logs.back().text.find("Dance"), std::string::npos);
    EXPECT_EQ(arm_->getCurrentAnimationName(0), "Lift");
    EXPECT_NEAR(arm_->getTrackTime(0), 0.5f, 1e-5);
    // Out-of-range track numbers on both sides are refused with one log line per call, even though
    // the animation name is valid.
    arm_->setAnimation(-1, "Lift", true);  // no such track
    arm_->setAnimation(1000, "Lift", true);
    EXPECT_EQ(engine_->events().logs.size(), before + 4);
    const auto names = arm_->getAnimationNames();
    EXPECT_EQ(names.size(), 2u);
}

TEST_F(SkeletonTest, BoundingBoxFollowsThePoseAndTheNodeTransform) {
    // Upper image: 50 x 10 along the upright bone; lower: 20 x 8 along the left-pointing one.
    expectRect(arm_->getBoundingBox(), Rect(-10, 20, 25, 54), "setup");
    arm_->setAnimation(0, "Lift", false);
    arm_->update(1.f);  // upper points right, lower up, 12 higher
    // Upper now covers x 10 to 60 and y 15 to 25. Lower starts at (60, 32) and runs up to 52, 8
    // wide, so the union ends at x 64 and y 52.
    expectRect(arm_->getBoundingBox(), Rect(10, 15, 54, 37), "lifted");
    arm_->clearTracks();
    arm_->setToSetupPose();
    arm_->setPosition(100, 200);
    arm_->setScale(2.f);
    arm_->setRotation(90.f);  // clockwise: (x, y) -> (y, -x)
    // Scaling by 2 gives x -20 to 30 and y 40 to 148. The turn makes that x 40 to 148 and y -30 to
    // 20, and the position adds (100, 200).
    expectRect(arm_->getBoundingBox(), Rect(140, 170, 108, 50), "turned");
    arm_->setRotation(0.f);
    arm_->setScale(-1.f, 1.f);  // mirrored
    // Mirroring turns x -10 to 15 into -15 to 10, which becomes 85 to 110 after the position is
    // added. The size stays positive despite the negative scale.
    expectRect(arm_->getBoundingBox(), Rect(85, 220, 25, 54), "mirrored");
    // An empty attachment name is a valid request that hides the slot's image, so the box shrinks
    // to upper's 10 by 50.
    ASSERT_TRUE(arm_->setAttachment("lower", ""));
    expectRect(arm_->getBoundingBox(), Rect(85, 220, 10, 50), "lower hidden");
    // Going back to the setup pose restores slot attachments as well as bones.
    arm_->setToSetupPose();
    expectRect(arm_->getBoundingBox(), Rect(85, 220, 25, 54), "slots back");
    // Both an unknown attachment on a real slot and an unknown slot make the call return false.
    EXPECT_FALSE(arm_->setAttachment("lower", "hand"));
    EXPECT_FALSE(arm_->setAttachment("elbow", "lower"));
}

// A skeleton works its pose out when it is looked at: one looked at only now shows what one
// looked at every frame shows, through track changes and an attachment change on the way.
TEST_F(SkeletonTest, APoseLookedAtLateIsThePoseLookedAtEveryFrame) {
    auto late = SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas", 1.f);
    for (SkeletonNode* node : {arm_.get(), late.get()}) node->setAnimation(0, "Lift", true);
    // Both nodes get identical time steps and identical changes in the same order; the difference
    // is how often they are asked for a pose. The late one is first asked at frame 30, after Grow
    // joined at frame 20, so its pose has to account for a track change that happened unseen.
    for (int frame = 1; frame <= 90; ++frame) {
        for (SkeletonNode* node : {arm_.get(), late.get()}) {
            node->update(1.f / 60.f);
            if (node == arm_.get()) arm_->getBoundingBox();  // looked at every frame
            if (frame == 20) node->setAnimation(1, "Grow", false);
            if (frame == 40) node->setAttachment("lower", "");
            if (frame == 60) node->clearTrack(1);
        }
        // The changes at frames 20 and 40 fall between checks. The one at frame 60 comes just
        // before a check, so the comparison there already includes the cleared track.
        if (frame % 30 != 0) continue;
        const std::string at = "frame " + std::to_string(frame);
        // By frame 90 Lift is in its second loop, so this also covers a wrap between two looks.
        expectRect(late->getBoundingBox(), arm_->getBoundingBox(), at);
        for (const char* bone : {"upper", "lower"}) {
            EXPECT_NEAR(boneAngle(*late, bone), boneAngle(*arm_, bone), 1e-4) << at << bone;
            EXPECT_NEAR(boneAt(*late, bone).x, boneAt(*arm_, bone).x, 1e-4) << at << bone;
            EXPECT_NEAR(boneAt(*late, bone).y, boneAt(*arm_, bone).y, 1e-4) << at << bone;
        }
        EXPECT_EQ(late->getAttachmentName("lower"), arm_->getAttachmentName("lower")) << at;
    }
}

TEST_F(SkeletonTest, DrawsEachAttachmentFromItsAtlasRegion) {
    arm_->setPosition(100, 100);
    arm_->setOpacity(100);
    arm_->setColor({10, 20, 30});
    DrawRecorder recorder;
    arm_->draw(recorder, arm_->nodeToWorldTransform());
    ASSERT_EQ(recorder.records.size(), 2u);
    const auto& upper = recorder.records[0];  // draw order = slot order
    const auto& lower = recorder.records[1];
    EXPECT_EQ(upper.texture, "skeleton/arm.png");
    // Atlas y counts from the page's top (page 32 high); texture y from its bottom.
    EXPECT_EQ(upper.src, Rect(0, 22, 20, 10));
    EXPECT_EQ(lower.src, Rect(20, 20, 16, 8));
    // The drawn size is the one given by the skeleton, not the region's pixels: the 20 by 10
    // region is stretched to 50 by 10. The rectangle is centred on its own origin, and toWorld
    // does the placing.
    EXPECT_EQ(upper.dst, Rect(-25, -5, 50, 10));
    EXPECT_EQ(lower.dst, Rect(-10, -4, 20, 8));
    // Upper's image is centred 25 along its bone, at (10, 45), and the node position adds 100 to
    // both coordinates.
    EXPECT_NEAR(upper.centre().x, 110, 1e-3);
    EXPECT_NEAR(upper.centre().y, 145, 1e-3);
    EXPECT_NEAR(lower.centre().x, 100, 1e-3);
    EXPECT_NEAR(lower.centre().y, 170, 1e-3);
    // The upper image's length runs up the screen (counter-clockwise 90).
    Vec2 along = upper.params.toWorld.apply({upper.dst.maxX(), 0}) - upper.centre();
    EXPECT_NEAR(along.x, 0, 1e-3);
    EXPECT_NEAR(along.y, 25, 1e-3);
    for (const auto& r : recorder.records) {
        EXPECT_EQ(r.params.opacity, 100);
        EXPECT_EQ(r.params.tint, (eng::Color3B{10, 20, 30}));
    }
    // A clockwise node turn of 90 undoes the bone's counter-clockwise 90.
    arm_->setRotation(90.f);
    // The recorder appends, so without this the checks below would read the records of the first
    // draw.
    recorder.records.clear();
    arm_->draw(recorder, arm_->nodeToWorldTransform());
    ASSERT_EQ(recorder.records.size(), 2u);
    along = recorder.records[0].params.toWorld.apply({recorder.records[0].dst.maxX(), 0}) -
            recorder.records[0].centre();
    EXPECT_NEAR(along.x, 25, 1e-3);
    EXPECT_NEAR(along.y, 0, 1e-3);
}

TEST_F(SkeletonTest, SkeletonScaleScalesBonesAndImages) {
    auto half = SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas", 0.5f);
    ASSERT_FALSE(half->isEmpty());
    // These are the full-size numbers of the bounding box test divided by two. The lifted box
    // below halves as well, which shows that the distances in translate keys are scaled along with
    // the bones and images.
    expectRect(half->getBoundingBox(), Rect(-5, 10, 12.5f, 27), "half");
    half->setAnimation(0, "Lift", false);
    half->update(1.f);
    expectRect(half->getBoundingBox(), Rect(5, 7.5f, 27, 18.5f), "half lifted");
}

TEST(SkeletonAtlasTest, PageSizeComesFromTheImageWhenTheAtlasLeavesItOut) {
    TempAssets assets, writable;
    assets.copyFixture("skeleton/arm.json");
    assets.copyFixture("skeleton/arm.png");
    assets.write("skeleton/arm.atlas",
                 replaced(TempAssets::readFixture("skeleton/arm.atlas"), "size: 64,32\n", ""));
    auto engine = makeAssetEngine(assets.root(), writable);
    auto node = SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas", 1.f);
    ASSERT_FALSE(node->isEmpty());
    DrawRecorder recorder;
    node->draw(recorder, node->nodeToWorldTransform());
    ASSERT_EQ(recorder.records.size(), 2u);
    // The same source rectangles as with the size line present. Turning atlas y into texture y
    // needs the page height, so a wrong height would show up in the 22 and the 20.
    EXPECT_EQ(recorder.records[0].src, Rect(0, 22, 20, 10));
    EXPECT_EQ(recorder.records[1].src, Rect(20, 20, 16, 8));
    EXPECT_EQ(engine->events().logs.size(), 0u);
}

// A skeleton some node uses is read once: more nodes of the same files and scale share its
// data; a file written since, another scale or another engine reads it again.
TEST(SkeletonAtlasTest, NodesOfOneSkeletonShareItsDataUntilAFileChanges) {
    TempAssets assets, writable;
    for (const char* f : {"skeleton/arm.json", "skeleton/arm.png", "skeleton/arm.atlas"})
        assets.copyFixture(f);
    auto engine = makeAssetEngine(assets.root(), writable);
    // The paths stay fixed, so the scale, the file contents and the current engine are what varies
    // between calls.
    auto make = [](float scale = 1.f) {
        return SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas", scale);
    };
    auto first = make(), second = make();
    ASSERT_FALSE(first->isEmpty());
    EXPECT_EQ(second->getData(), first->getData());
    // First is kept for the whole test, so its data stays in use and a differing pointer here
    // means a separate load.
    EXPECT_NE(make(0.5f)->getData(), first->getData());

    // One byte more: another version of the file.
    assets.write("skeleton/arm.json", TempAssets::readFixture("skeleton/arm.json") + " ");
    auto third = make();
    ASSERT_FALSE(third->isEmpty());
    EXPECT_NE(third->getData(), first->getData());
    // The newer version is shared in turn while third uses it; first goes on with the older data.
    EXPECT_EQ(make()->getData(), third->getData());

    TempAssets writable2;
    // Create takes no engine argument. Once this second engine exists, new nodes load through it,
    // although the files and scale are the same.
    auto other = makeAssetEngine(assets.root(), writable2);
    EXPECT_NE(make()->getData(), third->getData()) << "the pages are the other engine's";
    EXPECT_EQ(engine->events().logs.size(), 0u);
}

// ---- on stage ----

TEST_F(SkeletonTest, AnimationAdvancesWithFramesAndPausesWithItsScene) {
    auto scene = eng::Scene::create();
    engine_->director().runWithScene(scene);
    scene->addChild(arm_);
    arm_->setAnimation(0, "Lift", false);
    for (int i = 0; i < 30; ++i) engine_->director().mainLoop();
    const float t = arm_->getTrackTime(0);
    // The time per frame is about a sixtieth of a second. The margin of one and a half frames
    // allows for a frame more or less at the start.
    EXPECT_NEAR(t, 0.5f, 1.5f / 60.f);
    // Between keys at 0.25 s (-30) and 1 s (-90).
    EXPECT_NEAR(boneAngle(*arm_, "upper"), 90 - 30 - 60 * (t - 0.25) / 0.75, 1e-3);
    engine_->director().pushScene(eng::Scene::create());
    // One loop passes before the time is read, so that a frame spent on changing scenes is not
    // counted as a failure to pause.
    engine_->director().mainLoop();
    const float atPush = arm_->getTrackTime(0);
    for (int i = 0; i < 30; ++i) engine_->director().mainLoop();
    // An exact comparison of floats is meant here: a paused node gets no time at all.
    EXPECT_EQ(arm_->getTrackTime(0), atPush);
    engine_->director().popScene();
    // Sixty more frames from about 0.5 s run well past the end of Lift at 1 s.
    for (int i = 0; i < 60; ++i) engine_->director().mainLoop();
    EXPECT_NEAR(boneAngle(*arm_, "upper"), 0, 1e-3);  // finished and holding
}

// ---- bad files ----

TEST(SkeletonBadFileTest, EachGivesOneLogLineAndAnEmptySkeleton) {
    const std::string json = TempAssets::readFixture("skeleton/arm.json");
    const std::string atlas = TempAssets::readFixture("skeleton/arm.atlas");
    static constexpr char kGarbage[] = "{\x00\xff\xfe[ garbage \x01\x02]";
    // The bytes contain a zero, so the length has to be given; built from the pointer alone, the
    // string would end after the first character. The minus one drops the literal's own
    // terminator.
    const std::string garbage(kGarbage, sizeof kGarbage - 1);
    struct Case {
        const char* name;
        std::string json, atlas;  // "-": leave the file out
    };
    // Damage is done to one file per case while the other stays good, so the failure has one
    // cause. Cases cut with substr do not check their marker as replaced does: if it vanished from
    // the fixture, substr would either throw or leave the atlas whole. In the last case the page
    // is 30 wide, and lower's region ends at 20 + 16 = 36.
    const Case cases[] = {
        {"json missing", "-", atlas},
        {"atlas missing", json, "-"},
        {"json empty", "", atlas},
        {"json garbage", garbage, atlas},
        {"json truncated", json.substr(0, json.size() / 2), atlas},
        {"json nested deep", std::string(100000, '['), atlas},
        {"root is an array", "[1, 2]", atlas},
        {"bones not a list", "{\"bones\": {\"root\": {}}}", atlas},
        {"no bones", "{\"bones\": []}", atlas},
        {"bone without name", "{\"bones\": [{\"x\": 1}]}", atlas},
        {"parent after child",
         "{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}, {\"name\": \"b\"}]}", atlas},
        {"number as text", replaced(json, "\"x\": 10", "\"x\": \"ten\""), atlas},
        {"slot on unknown bone", replaced(json, "\"bone\": \"lower\"", "\"bone\": \"elbow\""),
         atlas},
        {"skin of unknown slot", replaced(json, "\"lower\": {\"lower\"", "\"hand\": {\"lower\""),
         atlas},
        {"attachment not in skin",
         replaced(json, "\"attachment\": \"lower\"", "\"attachment\": \"wrist\""), atlas},
        {"animation of unknown bone",
         replaced(json, "\"lower\": {\"translate\"", "\"elbow\": {\"translate\""), atlas},
        {"key not an object", replaced(json, "{\"time\": 0.25, \"angle\": -30}", "7"), atlas},
        {"timeline not a list",
         replaced(json, "[{\"time\": 0, \"x\": 1, \"y\": 1}, {\"time\": 0.5, \"x\": 2, \"y\": 3}]",
                  "5"),
         atlas},
        {"atlas empty", json, ""},
        {"atlas garbage", json, garbage},
        {"atlas truncated", json, atlas.substr(0, atlas.find("  xy: 20, 4"))},
        {"atlas without page line", json, atlas.substr(atlas.find("size: 64,32"))},
        {"atlas of regions only", json, atlas.substr(atlas.find("upper"))},
        {"region missing", json, atlas.substr(0, atlas.find("lower"))},
        {"region number garbled", json, replaced(atlas, "xy: 20, 4", "xy: twenty, 4")},
        {"region turned by an eighth", json, replaced(atlas, "rotate: false", "rotate: 45")},
        // Past what an int holds (found by the atlas fuzz target).
        {"region turned past counting", json,
         replaced(atlas, "rotate: false", "rotate: 90777777777777777777777777777777")},
        // Upright the region would fit (y 15 + 10); turned it needs 20 rows from y 15.
        {"turned footprint outside its page", json,
         replaced(replaced(atlas, "rotate: false", "rotate: true"), "xy: 0, 0", "xy: 0, 15")},
        {"region outside its page", json, replaced(atlas, "size: 64,32", "size: 30,32")},
    };
    TempAssets assets, writable;
    // The page image is present for the cases, so a missing picture cannot be the source of a log
    // line.
    assets.copyFixture("skeleton/arm.png");
    auto engine = makeAssetEngine(assets.root(), writable);
    for (const Case& c : cases) {
        // Giving each case its own file names keeps it from meeting data loaded for another, and
        // lets the log check below find the case by its path.
        const std::string base = std::string("skeleton/") + c.name;
        if (c.json != "-") assets.write(base + ".json", c.json);
        if (c.atlas != "-") assets.write(base + ".atlas", c.atlas);
        const size_t before = engine->events().logs.size();
        auto node = SkeletonNode::create(base + ".json", base + ".atlas", 1.f);
        // A failed load still returns a node, so callers can place it on stage without a null
        // check.
        ASSERT_NE(node, nullptr) << c.name;
        EXPECT_TRUE(node->isEmpty()) << c.name;
        // Stops the test when the count is off, because the next line reads the last log entry and
        // must be looking at this case's line.
        ASSERT_EQ(engine->events().logs.size(), before + 1) << c.name;
        EXPECT_NE(engine->events().logs.back().text.find(base), std::string::npos) << c.name;
        // An empty skeleton ignores animation calls without logging, unlike a loaded one, which
        // logs an unknown name. A bad file therefore costs one line and not one per call.
        node->setAnimation(0, "Lift", true);
        node->update(0.5f);
        node->setToSetupPose();
        EXPECT_EQ(engine->events().logs.size(), before + 1) << c.name;
        EXPECT_EQ(node->getCurrentAnimationName(0), "") << c.name;
        node->setPosition(12, 34);
        // With nothing to show, the box has zero size but still sits at the node's position.
        EXPECT_EQ(node->getBoundingBox(), Rect(12, 34, 0, 0)) << c.name;
        DrawRecorder recorder;
        node->draw(recorder, node->nodeToWorldTransform());
        EXPECT_TRUE(recorder.records.empty()) << c.name;
    }
}

TEST(SkeletonBadFileTest, MissingPageImageDrawsAPlaceholderWithOneLogLine) {
    TempAssets assets, writable;
    assets.copyFixture("skeleton/arm.json");
    assets.write("skeleton/arm.atlas",
                 replaced(TempAssets::readFixture("skeleton/arm.atlas"), "arm.png", "gone.png"));
    auto engine = makeAssetEngine(assets.root(), writable);
    auto node = SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas", 1.f);
    // A missing picture does not make the skeleton bad: the atlas still states the page size, so
    // the regions can be resolved without it.
    EXPECT_FALSE(node->isEmpty());
    ASSERT_EQ(engine->events().logs.size(), 1u);
    EXPECT_NE(engine->events().logs[0].text.find("gone.png"), std::string::npos);
    DrawRecorder recorder;
    node->draw(recorder, node->nodeToWorldTransform());
    ASSERT_EQ(recorder.records.size(), 2u);
    // The page name from the atlas is taken relative to the atlas's folder, and the draw still
    // goes out under that name.
    EXPECT_EQ(recorder.records[0].texture, "skeleton/gone.png");
    // The box comes from the bones and the image sizes in the skeleton, so it matches the one with
    // the real picture.
    expectRect(node->getBoundingBox(), Rect(-10, 20, 25, 54), "placeholder page");
}

}  // namespace
