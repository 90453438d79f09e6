#include "rooms/room_test_support.h"

#include "platform/engine.h"
#include "rooms/spa/spa_view.h"

namespace glimmora::testing {

using nlohmann::json;

namespace {

std::string number(float v) {
    return std::to_string(v);
}

std::string at(Pt p) {
    return number(p.x) + " " + number(p.y);
}

}  // namespace

RoomTest::RoomTest() : driver_(std::make_unique<Driver>(optionsIn(folder_))) {}

void RoomTest::openSpaOverHall(int mode, int look, int level) {
    run("scene Hall");
    run("global SelectedCharacter " + std::to_string(look));
    run("global WhichSpaLevel " + std::to_string(mode));
    run("global SelectedLevel " + std::to_string(level));
    // What the hall does when a tool goes to a customer: the room over the waiting hall.
    driver_->engine().director().pushScene(SpaView::scene());
    frames(1);
    ASSERT_EQ(driver_->state()["running"], "SpaView");
}

void RoomTest::openSpaAlone(int mode, int look, int level) {
    run("global SelectedCharacter " + std::to_string(look));
    run("global WhichSpaLevel " + std::to_string(mode));
    run("global SelectedLevel " + std::to_string(level));
    run("scene SpaView");
}

json RoomTest::node(const std::string& filters) {
    const json found = nodes(filters);
    EXPECT_FALSE(found.empty()) << "no node " << filters;
    return found.empty() ? json::object() : found.front();
}

Pt RoomTest::centre(const json& node) {
    const json& b = node["bbox"];
    return {b[0].get<float>() + b[2].get<float>() / 2, b[1].get<float>() + b[3].get<float>() / 2};
}

Pt RoomTest::pos(const json& node) {
    return {node["world"][0].get<float>(), node["world"][1].get<float>()};
}

void RoomTest::press(Pt p) {
    run("down " + at(p));
    frames(1);
}

void RoomTest::move(Pt p) {
    run("move " + at(p));
    frames(1);
}

void RoomTest::lift(Pt p) {
    run("up " + at(p));
    frames(1);
}

void RoomTest::useTool(const std::string& toolTexture, Pt target, Pt toolReach) {
    holdOver(toolTexture, target, toolReach, 1);
}

void RoomTest::holdOver(const std::string& toolTexture, Pt target, Pt toolReach, int moves) {
    press(centre(node("\"texture=" + toolTexture + "\"")));
    const Pt finger{target.x - toolReach.x, target.y - toolReach.y};
    for (int i = 0; i < moves; ++i) move({finger.x + static_cast<float>(i % 2), finger.y});
    lift(finger);
}

int RoomTest::effectsPlayed(const std::string& file, double since) {
    int n = 0;
    const json log = run("log " + std::to_string(since));
    for (const json& e : log["sounds"]) n += e["op"] == "effect" && e["file"] == file;
    return n;
}

int RoomTest::logLines(const std::string& prefix, double since) {
    int n = 0;
    const json log = run("log " + std::to_string(since));
    for (const json& line : log["log"]) n += line["text"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
}

void RoomTest::playFacial() {
    json pimples = json::array();
    for (const json& n : nodes("texture=Spa_Pimple.png"))
        if (n["z"] == 0) pimples.push_back(n);
    ASSERT_EQ(pimples.size(), 3u);

    for (int k = 0; k < 3; ++k) {
        useTool("Spa_Pimple_Plucker.png", pos(pimples[k]), reach::kPlucker);
        EXPECT_EQ(spa()["removedCount"], (k + 1) % 3) << "pluck " << k;
        wait(1.1);  // the touch lock
    }
    EXPECT_EQ(node("texture=Spa_Pimple_Plucker.png")["opacity"], 200);
    for (int k = 0; k < 3; ++k) {
        useTool("Spa_Cotton_Bud.png", pos(pimples[k]), reach::kBud);
        EXPECT_EQ(spa()["removedCount"], (k + 1) % 3) << "mark " << k;
        wait(2.3);  // the bud rubs, then goes home
    }
    EXPECT_EQ(node("texture=Spa_Cotton_Bud.png")["opacity"], 200);

    json noseTarget;
    for (const json& n : nodes("texture=Spa_Pimple.png"))
        if (n["z"] == -1) noseTarget = n;
    useTool("Spa_Nose_Mask.png", pos(noseTarget), reach::kNoseStrip);
    EXPECT_EQ(node("texture=Spa_Nose_Mask.png")["opacity"], 200);
    wait(3.1);

    const Pt darkSpot = pos(node("texture=Black_Dot.png"));
    holdOver("Spa_Laser.png", darkSpot, reach::kLaser, 19);
    EXPECT_EQ(spa()["blackpointOpacity"], 65);
    EXPECT_EQ(node("texture=Spa_Laser.png")["opacity"], 200);
    wait(1.1);

    useTool("Spa_cream.png", darkSpot, reach::kCream);
    wait(1.3);  // the used tools slide off and the last cream slides in

    json cheeks = nodes("texture=Spa_creamAppy.png shown=false");
    ASSERT_EQ(cheeks.size(), 2u);  // the two cheek creams, left first
    const Pt left = pos(cheeks[0]), right = pos(cheeks[1]);
    useTool("Spa_CreamLastTool.png", left, reach::kLastCream);
    wait(1.1);
    useTool("Spa_CreamLastTool.png", right, reach::kLastCream);
    EXPECT_EQ(node("texture=Spa_CreamLastTool.png")["opacity"], 200);
    wait(3.4);  // the massage, then the popup
}

void RoomTest::playSteam() {
    json markers = json::array();
    for (const json& n : nodes("texture=Spa_Pimple_Dot.png"))
        if (n["scale"][0] == 0) markers.push_back(n);
    ASSERT_EQ(markers.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        useTool("Spa_Bubble_Mask.png", pos(markers[k]), reach::kBubbleMask);
        EXPECT_EQ(spa()["bubbleSpot"], k + 1);
        wait(k == 0 ? 1.1 : 2.1);
    }

    // Over the face the rinse runs every frame: 246 of them.
    const Pt overFace{380, 600};
    press(centre(node("texture=Spa_Shower.png")));
    move({overFace.x - reach::kShower.x, overFace.y - reach::kShower.y});
    frames(246);
    EXPECT_EQ(spa()["foamCleared"], 1);
    lift({overFace.x - reach::kShower.x, overFace.y - reach::kShower.y});
    wait(2.1);

    for (int i = 0; i < 8; ++i) {
        json drop;
        for (const json& n : nodes("texture=SpaView_Bubble.png shown=true"))
            if (n["z"] == 30) drop = n;
        ASSERT_FALSE(drop.is_null()) << "drop " << i;
        useTool("Spa_TowelL2.png", centre(drop), reach::kTowel);
    }
    EXPECT_EQ(spa()["wipedDrops"], 8);
    wait(1.6);

    holdOver("Spa_Steamer.png", {380, 430}, reach::kSteamer, 100);
    EXPECT_EQ(spa()["SteamCounter"], 100);
    wait(2.4);
}

void RoomTest::tapDone() {
    const Pt done = centre(node("texture=Complete_DoneBtn.png"));
    press(done);
    lift(done);
}

}  // namespace glimmora::testing
