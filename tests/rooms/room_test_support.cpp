#include "rooms/room_test_support.h"

#include <cstdio>

#include "platform/engine.h"
#include "rooms/spa/spa_view.h"

namespace glimmora::testing {

using nlohmann::json;

namespace {

std::string number(float v) {
    return std::to_string(v);
}

// Game time as the log command reads it back exactly (events of the frame under way carry the
// time of the frame before).
std::string sinceText(double t) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", t);
    return text;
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

json RoomTest::logSince(double since) {
    return run("log " + sinceText(since));
}

int RoomTest::effectsPlayed(const std::string& file, double since) {
    int n = 0;
    const json log = logSince(since);
    for (const json& e : log["sounds"]) n += e["op"] == "effect" && e["file"] == file;
    return n;
}

int RoomTest::logLines(const std::string& prefix, double since) {
    int n = 0;
    const json log = logSince(since);
    for (const json& line : log["log"]) n += line["text"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
}

std::vector<Pt> RoomTest::pimples() {
    std::vector<Pt> out;
    // The tool probe (z -10) and the nose target (z -1) share the image, behind the background.
    for (const json& n : nodes("texture=Spa_Pimple.png"))
        if (n["z"] == 0) out.push_back(pos(n));
    EXPECT_EQ(out.size(), 3u);
    return out;
}

Pt RoomTest::noseTarget() {
    for (const json& n : nodes("texture=Spa_Pimple.png"))
        if (n["z"] == -1) return pos(n);
    ADD_FAILURE() << "no nose target";
    return {};
}

std::vector<Pt> RoomTest::markers() {
    std::vector<Pt> out;
    for (const json& n : nodes("texture=Spa_Pimple_Dot.png"))
        if (n["scale"][0] == 0) out.push_back(pos(n));
    return out;
}

std::vector<Pt> RoomTest::cheeks() {
    std::vector<Pt> out;
    // Hidden until creamed, unlike the cream in hand that shares their image.
    for (const json& n : nodes("texture=Spa_creamAppy.png shown=false")) out.push_back(pos(n));
    EXPECT_EQ(out.size(), 2u);
    return out;
}

std::vector<Pt> RoomTest::drops() {
    std::vector<Pt> out;
    for (const json& n : nodes("texture=SpaView_Bubble.png"))
        if (n["z"] == 30) out.push_back(centre(n));
    EXPECT_EQ(out.size(), 8u);
    return out;
}

void RoomTest::pluckPimples() {
    const std::vector<Pt> at = pimples();
    for (int k = 0; k < 3; ++k) {
        useTool("Spa_Pimple_Plucker.png", at[size_t(k)], reach::kPlucker);
        EXPECT_EQ(spa()["removedCount"], (k + 1) % 3) << "pluck " << k;
        wait(1.1);  // the touch lock
    }
    EXPECT_EQ(node("texture=Spa_Pimple_Plucker.png")["opacity"], 200);
}

void RoomTest::cleanMarks() {
    const std::vector<Pt> at = pimples();  // the marks took their places
    for (int k = 0; k < 3; ++k) {
        useTool("Spa_Cotton_Bud.png", at[size_t(k)], reach::kBud);
        EXPECT_EQ(spa()["removedCount"], (k + 1) % 3) << "mark " << k;
        wait(2.3);  // the bud rubs, then goes home
    }
    EXPECT_EQ(node("texture=Spa_Cotton_Bud.png")["opacity"], 200);
}

void RoomTest::stripNose() {
    useTool("Spa_Nose_Mask.png", noseTarget(), reach::kNoseStrip);
    EXPECT_EQ(node("texture=Spa_Nose_Mask.png")["opacity"], 200);
    EXPECT_EQ(node("texture=Spa_Nose_Dot.png")["visible"], false);
    wait(3.1);
    // The strip peeled off through its frames and was pulled away to the right.
    const json strip = node("texture=Nose_6.png");
    EXPECT_EQ(strip["pos"], json::array({399 + 700, 476}));
}

void RoomTest::burnSpot() {
    holdOver("Spa_Laser.png", pos(node("texture=Black_Dot.png")), reach::kLaser, 19);
    EXPECT_EQ(spa()["blackpointOpacity"], 65);
    EXPECT_EQ(node("texture=Spa_Laser.png")["opacity"], 200);
    wait(1.1);
}

void RoomTest::creamSpot() {
    useTool("Spa_cream.png", pos(node("texture=Black_Dot.png")), reach::kCream);
    wait(1.3);  // the used tools slide off and the last cream slides in
}

void RoomTest::creamCheeks() {
    const std::vector<Pt> at = cheeks();
    useTool("Spa_CreamLastTool.png", at[0], reach::kLastCream);
    wait(1.1);
    useTool("Spa_CreamLastTool.png", at[1], reach::kLastCream);
    EXPECT_EQ(node("texture=Spa_CreamLastTool.png")["opacity"], 200);
    wait(3.4);  // the massage, then the popup
}

void RoomTest::playFacial() {
    pluckPimples();
    cleanMarks();
    stripNose();
    burnSpot();
    creamSpot();
    creamCheeks();
}

void RoomTest::layFoam() {
    const std::vector<Pt> at = markers();
    ASSERT_EQ(at.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        useTool("Spa_Bubble_Mask.png", at[size_t(k)], reach::kBubbleMask);
        EXPECT_EQ(spa()["bubbleSpot"], k + 1);
        wait(k == 0 ? 1.1 : 2.1);
    }
}

void RoomTest::rinseFoam() {
    // Over the face the rinse runs every frame: 246 of them.
    const Pt finger{kOverFace.x - reach::kShower.x, kOverFace.y - reach::kShower.y};
    press(centre(node("texture=Spa_Shower.png")));
    move(finger);
    frames(246);
    EXPECT_EQ(spa()["foamCleared"], 1);
    lift(finger);
    wait(2.1);
}

void RoomTest::wipeDrops() {
    for (int i = 0; i < 8; ++i) {
        json drop;
        for (const json& n : nodes("texture=SpaView_Bubble.png shown=true"))
            if (n["z"] == 30) drop = n;
        ASSERT_FALSE(drop.is_null()) << "drop " << i;
        useTool("Spa_TowelL2.png", centre(drop), reach::kTowel);
    }
    EXPECT_EQ(spa()["wipedDrops"], 8);
    wait(1.6);
}

void RoomTest::steamFace() {
    holdOver("Spa_Steamer.png", kSteamSpot, reach::kSteamer, 100);
    EXPECT_EQ(spa()["SteamCounter"], 100);
    wait(2.4);
}

void RoomTest::playSteam() {
    layFoam();
    rinseFoam();
    wipeDrops();
    steamFace();
}

void RoomTest::tapDone() {
    const Pt done = centre(node("texture=Complete_DoneBtn.png"));
    press(done);
    lift(done);
}

}  // namespace glimmora::testing
