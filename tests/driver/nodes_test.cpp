// Node objects and the `nodes` filters, on the splash and on nodes a test adds to it; the
// `scene` command; what the state shows while a transition runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver_test_support.h"
#include "launch/scene_registry.h"
#include "platform/core/label.h"
#include "platform/core/menu.h"
#include "platform/core/progress_timer.h"
#include "platform/director/transition.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"
#include "platform/skeleton/skeleton_node.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// Starts each test with a launched driver whose splash has run for half a second. folder_ is
// declared before driver_ because the driver is built from its path; members are destroyed in
// reverse, so the folder also outlives the driver.
class NodesTest : public ::testing::Test {
  protected:
    // Half a second is 30 frames, which the frame number in the scene command's test relies on.
    NodesTest() : driver_(optionsIn(folder_)) { ok(driver_, "wait 0.5"); }

    json nodes(const std::string& filters) { return ok(driver_, "nodes " + filters)["nodes"]; }
    // Takes the running scene's first child, so it is the splash layer only until a test changes
    // the scene.
    eng::Node& splashLayer() {
        return *driver_.engine().director().getRunningScene()->getChildren().front();
    }

    TempFolder folder_;
    Driver driver_;
};

TEST_F(NodesTest, FiltersSelectByEveryKey) {
    // The label is hidden and has a tag of its own, so that the shown, tag and text filters each
    // have one node to tell from the rest.
    auto label = eng::Label::create("Tap to play", "Arial", 20);
    label->setTag(7);
    label->setVisible(false);
    splashLayer().addChild(label, 3);

    struct Case {
        const char* filters;
        size_t count;
    };
    // A node must pass all the filters given: the texture alone finds one node, and none once
    // class=Label is added. Asking for both shown values therefore finds nothing.
    // layer=SplashActivity counts the layer itself but not the scene above it, 4 of the 5. Text
    // must match as a whole, so "Tap" finds nothing, and a text with spaces may have its quotes
    // round the whole filter or round the value alone.
    const Case cases[] = {
        {"", 5},  // scene, layer, two sprites, the label
        {"class=Sprite", 2},
        {"texture=play_portrait.png", 1},
        {"texture=play_portrait.png class=Label", 0},
        {"layer=SplashActivity", 4},
        {"layer=Main_screen", 0},
        {"tag=7", 1},
        {"tag=-1 class=Sprite", 2},
        {"shown=false", 1},
        {"shown=true", 4},  // all but the label
        {"shown=true shown=false", 0},
        {"\"text=Tap to play\"", 1},
        {"text=\"Tap to play\" tag=7 class=Label", 1},
        {"text=Tap", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filters);
        const json list = nodes(c.filters);
        EXPECT_EQ(list.size(), c.count) << list.dump();
        // The answer is a flat list; only the tree in the state nests nodes.
        for (const json& n : list) EXPECT_FALSE(n.contains("children"));
    }
    EXPECT_EQ(nodes("tag=7")[0]["text"], "Tap to play");
}

TEST_F(NodesTest, SpriteObjectsCarryTheirPlaceInTheWorld) {
    const json list = nodes("texture=play_portrait.png");
    ASSERT_EQ(list.size(), 1u);
    const json& play = list[0];
    EXPECT_EQ(play["class"], "Sprite");
    EXPECT_EQ(play["layer"], "SplashActivity");
    EXPECT_EQ(play["pos"], json::array({398, 177}));
    // The same as "pos" here because the layer is neither moved nor scaled; a later test scales it
    // to tell the two apart.
    EXPECT_EQ(play["world"], json::array({398, 177}));
    EXPECT_EQ(play["anchor"], json::array({0.5, 0.5}));
    EXPECT_EQ(play["scale"], json::array({1, 1}));
    EXPECT_EQ(play["rotation"], 0);
    EXPECT_EQ(play["opacity"], 255);
    EXPECT_EQ(play["color"], json::array({255, 255, 255}));
    EXPECT_EQ(play["visible"], true);
    EXPECT_EQ(play["shown"], true);
    EXPECT_EQ(play["tag"], -1);
    EXPECT_EQ(play["z"], 0);
    EXPECT_EQ(play["actions"], 0);
    // The size is taken from the answer, so the test does not depend on the picture's
    // measurements. The box is the lower left corner and then the size: a picture of 100 by 60
    // would give 348, 147, 100, 60.
    const float w = play["size"][0], h = play["size"][1];
    EXPECT_EQ(play["bbox"], json::array({398 - w / 2, 177 - h / 2, w, h}));
    // Fields that belong to other kinds of node are left out altogether, not given as null.
    EXPECT_FALSE(play.contains("text"));
    EXPECT_FALSE(play.contains("percent"));
    EXPECT_FALSE(play.contains("enabled"));
}

TEST_F(NodesTest, BoxesAndWorldPointsFollowTheAncestors) {
    // A squeezed layer: the box is carried through the layer's scale about its centre.
    splashLayer().setScale(1.0f, 0.5f);
    const json play = nodes("texture=play_portrait.png")[0];
    const float w = play["size"][0], h = play["size"][1];
    // The layer shrinks towards its centre at 512, half of 1024: 177 is 335 below it, half of that
    // is 167.5, and so the button lands at 344.5. Its height halves as well, which is why the box
    // starts h / 4 below that point.
    const float worldY = 512 + (177 - 512) * 0.5f;
    EXPECT_EQ(play["world"], json::array({398, worldY}));
    EXPECT_EQ(play["pos"], json::array({398, 177}));
    EXPECT_EQ(play["bbox"], json::array({398 - w / 2, worldY - h / 4, w, h / 2}));
}

TEST_F(NodesTest, KindsAddTheirOwnFields) {
    auto menu = eng::Menu::create();
    auto item = eng::MenuItemImage::create("play_portrait.png", "play_portrait.png");
    // Switched off so that "enabled" differs from what an untouched item would be expected to
    // report.
    item->setEnabled(false);
    // The last argument is the tag, by which the item is found below.
    menu->addItem(item, 0, 11);
    splashLayer().addChild(menu, 5);
    auto bar = eng::ProgressTimer::create(eng::Sprite::create("play_portrait.png"));
    bar->setPercentage(40);
    bar->setTag(12);
    splashLayer().addChild(bar, 6);
    auto label = eng::Label::create("Hello", "GROBOLD", 31);
    label->setTag(13);
    splashLayer().addChild(label, 7);

    const json i = nodes("tag=11")[0];
    EXPECT_EQ(i["class"], "MenuItemImage");
    EXPECT_EQ(i["enabled"], false);
    EXPECT_EQ(i["selected"], false);
    EXPECT_EQ(i["texture"], "play_portrait.png");
    const json b = nodes("tag=12")[0];
    EXPECT_EQ(b["percent"], 40);
    // The bar reports the picture of the sprite it was made from.
    EXPECT_EQ(b["texture"], "play_portrait.png");
    const json l = nodes("tag=13")[0];
    EXPECT_EQ(l["text"], "Hello");
    EXPECT_EQ(l["font"], "GROBOLD");
    EXPECT_EQ(l["fontSize"], 31);
    // A label has the field, but as null.
    EXPECT_TRUE(l["texture"].is_null());
    // The layer's name is that of the layer the menu was added to.
    EXPECT_EQ(nodes("class=Menu")[0]["layer"], "SplashActivity");
}

TEST_F(NodesTest, TreeListsChildrenInDrawingOrderWithStableIds) {
    auto back = eng::Sprite::create("play_portrait.png");
    // Added last but with z -1, so it must be listed before the two sprites already there.
    splashLayer().addChild(back, -1, 21);
    const json tree = driver_.state()["tree"];
    const json& layer = tree["children"][0];
    ASSERT_EQ(layer["children"].size(), 3u);
    EXPECT_EQ(layer["children"][0]["tag"], 21);
    EXPECT_EQ(layer["children"][1]["texture"], "splash_quillfen_portarit.png");
    EXPECT_EQ(layer["children"][2]["texture"], "play_portrait.png");
    ok(driver_, "wait 0.5");
    // The tree above is a copy from before the wait, so this compares the layer's first child
    // across 30 more frames.
    EXPECT_EQ(driver_.state()["tree"]["children"][0]["children"][0]["id"],
              layer["children"][0]["id"]);
}

TEST_F(NodesTest, SceneCommandRunsTheNewSceneAtOnce) {
    const json answer = ok(driver_, "scene Main_screen");
    // 30 frames from the fixture's half second and one that the command runs itself.
    EXPECT_EQ(answer["frame"], 31);
    const json state = driver_.state();
    EXPECT_EQ(state["running"], "Main_screen");
    // The new scene takes the old one's place; the splash does not stay beneath it.
    EXPECT_EQ(state["stack"], json::array({"Main_screen"}));
    EXPECT_EQ(nodes("layer=SplashActivity").size(), 0u);
}

TEST_F(NodesTest, ATransitionShowsItsIncomingScene) {
    eng::Director& director = driver_.engine().director();
    // The factory looked up by name is called at once to build the scene. The fade lasts 1 s, so
    // the wait that follows ends half way through it.
    director.replaceScene(eng::TransitionFade::create(1.0f, sceneFactory("Main_screen")()));
    ok(driver_, "wait 0.5");
    json state = driver_.state();
    EXPECT_EQ(state["transition"], true);
    // While the fade runs, the name is already that of the scene coming in, though the tree's root
    // is the transition and holds that scene under "incoming".
    EXPECT_EQ(state["running"], "Main_screen");
    EXPECT_EQ(state["tree"]["class"], "TransitionFade");
    EXPECT_EQ(state["tree"]["incoming"]["children"][0]["class"], "Main_screen");
    // Exactly one: the incoming scene's nodes are listed, and not twice. The outgoing splash is
    // not searched.
    EXPECT_EQ(nodes("class=Main_screen").size(), 1u);
    EXPECT_EQ(nodes("layer=SplashActivity").size(), 0u);

    // 1.5 s in all, past the end of the fade, so the new scene is now the root itself.
    ok(driver_, "wait 1");
    state = driver_.state();
    EXPECT_EQ(state["transition"], false);
    EXPECT_EQ(state["tree"]["children"][0]["class"], "Main_screen");
}

}  // namespace
}  // namespace glimmora::testing

namespace glimmora::testing {
namespace {

TEST(SkeletonNodes, ReportTheirAnimations) {
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    // The skeleton files come from the tests' own fixtures, so the names checked here do not
    // depend on the game's assets.
    options.assetRoot = GLIMMORA_TEST_FIXTURES;
    Driver driver(options);
    ok(driver, "wait 0.1");
    eng::Node& layer = *driver.engine().director().getRunningScene()->getChildren().front();
    auto arm = eng::SkeletonNode::create("skeleton/arm.json", "skeleton/arm.atlas", 1.f);
    arm->setTag(31);
    layer.addChild(arm);
    // Files that do not exist still give a node, which can be added, tagged and found like the
    // other.
    auto missing = eng::SkeletonNode::create("skeleton/none.json", "skeleton/none.atlas", 1.f);
    missing->setTag(32);
    layer.addChild(missing);

    json a = ok(driver, "nodes class=Skeleton tag=31")["nodes"];
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]["skeleton"]["loaded"], true);
    EXPECT_EQ(a[0]["skeleton"]["file"], "skeleton/arm.json");
    EXPECT_EQ(a[0]["skeleton"]["atlas"], "skeleton/arm.atlas");
    std::vector<std::string> names = a[0]["skeleton"]["animations"];
    // Sorted so that the order in which the animations are listed does not matter.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Grow", "Lift"}));
    // Loaded but with nothing set: the animation is null and the list of tracks is empty.
    EXPECT_TRUE(a[0]["animation"].is_null());
    EXPECT_EQ(a[0]["tracks"], json::array());

    arm->setAnimation(0, "Lift", true);
    ok(driver, "frames 1");
    a = ok(driver, "nodes tag=31")["nodes"];
    EXPECT_EQ(a[0]["animation"], "Lift");
    EXPECT_EQ(a[0]["tracks"], json::array({"Lift"}));

    // A track above an idle one: "animation" speaks of track 0 only.
    arm->clearTrack(0);
    arm->setAnimation(2, "Grow", true);
    ok(driver, "frames 1");
    a = ok(driver, "nodes tag=31")["nodes"];
    EXPECT_TRUE(a[0]["animation"].is_null());
    // The list goes up to the highest track in use, and a track's number is its place: 0 and 1 are
    // idle and null, 2 plays "Grow".
    EXPECT_EQ(a[0]["tracks"], json::parse(R"([null, null, "Grow"])"));

    const json m = ok(driver, "nodes tag=32")["nodes"];
    ASSERT_EQ(m.size(), 1u);
    // The node still names the file it was asked for, and its animations are an empty list, not
    // null.
    EXPECT_EQ(m[0]["skeleton"]["loaded"], false);
    EXPECT_EQ(m[0]["skeleton"]["file"], "skeleton/none.json");
    EXPECT_EQ(m[0]["skeleton"]["animations"], json::array());
}

}  // namespace
}  // namespace glimmora::testing

namespace glimmora::testing {
namespace {

// A popup-like layer that reports points and nodes, as the hall reports its customers.
class PointsLayer : public eng::Layer {
  public:
    // This name is the key under which the fields appear in the state's "layers".
    const char* className() const override { return "PointsLayer"; }
    bool inspectFields(eng::FieldInspector& out) const override {
        out.field("spots", std::vector<eng::Vec2>{{1.5f, -2.f}, {0.1f, 700.f}});
        // The null pointer is there on purpose: it must keep its place in the list and come out as
        // null.
        out.field("figures", std::vector<const eng::Node*>{child.get(), nullptr});
        return true;
    }
    // Made along with the layer, so inspectFields() has a node to give from the start.
    eng::NodePtr child = eng::Node::create();
};

TEST(LayerFields, GivePointsAsPairsAndNodesByTheirIds) {
    TempFolder folder;
    Driver driver(optionsIn(folder));
    ok(driver, "wait 0.1");
    eng::Node& splash = *driver.engine().director().getRunningScene()->getChildren().front();
    auto layer = std::make_shared<PointsLayer>();
    layer->child->setTag(44);
    // A member alone is not part of the tree; as a child, the node can also be found by the nodes
    // command below.
    layer->addChild(layer->child);
    splash.addChild(layer);

    const json fields = driver.state()["layers"]["PointsLayer"];
    // 0.1f widened to a double is not 0.1, so this holds only if the state writes a float's short
    // decimal form.
    EXPECT_EQ(fields["spots"], json::parse("[[1.5, -2.0], [0.1, 700.0]]"));
    ASSERT_EQ(fields["figures"].size(), 2u);
    EXPECT_TRUE(fields["figures"][1].is_null());
    const json tagged = ok(driver, "nodes tag=44")["nodes"];
    ASSERT_EQ(tagged.size(), 1u);
    // The id is the same one the nodes command gives, so a reader can go from a layer's field to
    // the node itself.
    EXPECT_EQ(fields["figures"][0], tagged[0]["id"]);
}

}  // namespace
}  // namespace glimmora::testing
