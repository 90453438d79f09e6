// The moves a player makes in the spa room, through driver commands only: press a tool, move
// it so that its working end lands on a target, lift it; each step of the two treatments and
// the whole treatments. Header-only, so the hall's tests can play the room too.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"

namespace glimmora::testing {

struct Pt {
    float x, y;
};

// Where a tool's working end (its probe, or the tool itself for the shower and the steamer)
// sits relative to the finger that holds it, in design units.
namespace reach {
inline constexpr Pt kPlucker{5, 210};
inline constexpr Pt kBud{0, 170};
inline constexpr Pt kNoseStrip{0, 120};
inline constexpr Pt kLaser{-100, 155};
inline constexpr Pt kCream{0, 190};
inline constexpr Pt kLastCream{0, 75};
inline constexpr Pt kBubbleMask{0, 100};
inline constexpr Pt kShower{-20, 100};
inline constexpr Pt kTowel{0, 50};
inline constexpr Pt kSteamer{0, 80};
}  // namespace reach

// A point on the face where the shower rinses and the steamer counts.
inline constexpr Pt kOverFace{380, 600};
inline constexpr Pt kSteamSpot{380, 430};

// Mixed into a fixture that has a driver. Public, so that tables of cases can hold the steps
// as functions of the fixture.
class SpaPlayer {
  public:
    virtual ~SpaPlayer() = default;
    virtual Driver& driver() = 0;

    nlohmann::json run(const std::string& line) { return ok(driver(), line); }

    nlohmann::json nodes(const std::string& filters) { return run("nodes " + filters)["nodes"]; }
    // The first node matching the filters (fails the test when there is none).
    nlohmann::json node(const std::string& filters);
    // The room's fields as the driver reports them.
    nlohmann::json spa() { return driver().state()["layers"]["SpaView"]; }
    nlohmann::json stack() { return driver().state()["stack"]; }
    double now() { return driver().state()["time"].get<double>(); }

    static Pt centre(const nlohmann::json& node);
    static Pt pos(const nlohmann::json& node);

    // One touch event, then one frame.
    void press(Pt p);
    void move(Pt p);
    void lift(Pt p);
    void frames(int n) { run("frames " + std::to_string(n)); }
    void wait(double seconds) { run("wait " + std::to_string(seconds)); }

    // Presses the tool, moves the finger once so that the tool's working end is on the target,
    // and lifts the finger there.
    void useTool(const std::string& toolTexture, Pt target, Pt toolReach);
    // Presses the tool, then moves it by `moves` move events to points that put its working end
    // on target (alternating by one unit, so each is a real move), and lifts.
    void holdOver(const std::string& toolTexture, Pt target, Pt toolReach, int moves);

    // The log since game time `since` (as now() gave it).
    nlohmann::json logSince(double since);
    // Effects of the file started since game time `since`.
    int effectsPlayed(const std::string& file, double since = 0);
    // Platform log lines starting with the text, since game time `since`.
    int logLines(const std::string& prefix, double since = 0);

    // The whole facial (mode 1) from the first pimple to the completion popup, checking each
    // step's hand-over on the way, and its steps one by one (each ends when the next tool can
    // be picked up).
    void playFacial();
    void pluckPimples();
    void cleanMarks();
    void stripNose();
    void burnSpot();
    void creamSpot();
    void creamCheeks();
    // The whole bubble-and-steam treatment (mode 2) to the completion popup, and its steps.
    void playSteam();
    void layFoam();
    void rinseFoam();
    void wipeDrops();
    void steamFace();

    // Where things are: the three pimples (and marks), the nose target, the bubble markers
    // M1..M5, the two cheek creams (before they are creamed), the foam drops D1..D8 as they stand
    // now.
    std::vector<Pt> pimples();
    Pt noseTarget();
    std::vector<Pt> markers();
    std::vector<Pt> cheeks();
    std::vector<Pt> drops();
    // Taps the Done button of the shown popup.
    void tapDone();
};

// The player's moves on a driver that some other fixture owns (the hall's tests).
class SpaPlayerOn : public SpaPlayer {
  public:
    explicit SpaPlayerOn(Driver& d) : driver_(d) {}
    Driver& driver() override { return driver_; }

  private:
    Driver& driver_;
};

namespace spa_player_detail {

inline std::string number(float v) {
    return std::to_string(v);
}

// Game time as the log command reads it back exactly (events of the frame under way carry the
// time of the frame before).
inline std::string sinceText(double t) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", t);
    return text;
}

inline std::string at(Pt p) {
    return number(p.x) + " " + number(p.y);
}

}  // namespace spa_player_detail

using nlohmann::json;

inline json SpaPlayer::node(const std::string& filters) {
    const json found = nodes(filters);
    EXPECT_FALSE(found.empty()) << "no node " << filters;
    return found.empty() ? json::object() : found.front();
}

inline Pt SpaPlayer::centre(const json& node) {
    const json& b = node["bbox"];
    return {b[0].get<float>() + b[2].get<float>() / 2, b[1].get<float>() + b[3].get<float>() / 2};
}

inline Pt SpaPlayer::pos(const json& node) {
    return {node["world"][0].get<float>(), node["world"][1].get<float>()};
}

inline void SpaPlayer::press(Pt p) {
    run("down " + spa_player_detail::at(p));
    frames(1);
}

inline void SpaPlayer::move(Pt p) {
    run("move " + spa_player_detail::at(p));
    frames(1);
}

inline void SpaPlayer::lift(Pt p) {
    run("up " + spa_player_detail::at(p));
    frames(1);
}

inline void SpaPlayer::useTool(const std::string& toolTexture, Pt target, Pt toolReach) {
    holdOver(toolTexture, target, toolReach, 1);
}

inline void SpaPlayer::holdOver(const std::string& toolTexture, Pt target, Pt toolReach,
                                int moves) {
    press(centre(node("\"texture=" + toolTexture + "\"")));
    const Pt finger{target.x - toolReach.x, target.y - toolReach.y};
    for (int i = 0; i < moves; ++i) move({finger.x + static_cast<float>(i % 2), finger.y});
    lift(finger);
}

inline json SpaPlayer::logSince(double since) {
    return run("log " + spa_player_detail::sinceText(since));
}

inline int SpaPlayer::effectsPlayed(const std::string& file, double since) {
    int n = 0;
    const json log = logSince(since);
    for (const json& e : log["sounds"]) n += e["op"] == "effect" && e["file"] == file;
    return n;
}

inline int SpaPlayer::logLines(const std::string& prefix, double since) {
    int n = 0;
    const json log = logSince(since);
    for (const json& line : log["log"]) n += line["text"].get<std::string>().rfind(prefix, 0) == 0;
    return n;
}

inline std::vector<Pt> SpaPlayer::pimples() {
    std::vector<Pt> out;
    // The tool probe (z -10) and the nose target (z -1) share the image, behind the background.
    for (const json& n : nodes("texture=Spa_Pimple.png"))
        if (n["z"] == 0) out.push_back(pos(n));
    EXPECT_EQ(out.size(), 3u);
    return out;
}

inline Pt SpaPlayer::noseTarget() {
    for (const json& n : nodes("texture=Spa_Pimple.png"))
        if (n["z"] == -1) return pos(n);
    ADD_FAILURE() << "no nose target";
    return {};
}

inline std::vector<Pt> SpaPlayer::markers() {
    std::vector<Pt> out;
    for (const json& n : nodes("texture=Spa_Pimple_Dot.png"))
        if (n["scale"][0] == 0) out.push_back(pos(n));
    return out;
}

inline std::vector<Pt> SpaPlayer::cheeks() {
    std::vector<Pt> out;
    // Hidden until creamed, unlike the cream in hand that shares their image.
    for (const json& n : nodes("texture=Spa_creamAppy.png shown=false")) out.push_back(pos(n));
    EXPECT_EQ(out.size(), 2u);
    return out;
}

inline std::vector<Pt> SpaPlayer::drops() {
    std::vector<Pt> out;
    for (const json& n : nodes("texture=SpaView_Bubble.png"))
        if (n["z"] == 30) out.push_back(centre(n));
    EXPECT_EQ(out.size(), 8u);
    return out;
}

inline void SpaPlayer::pluckPimples() {
    const std::vector<Pt> at = pimples();
    for (int k = 0; k < 3; ++k) {
        useTool("Spa_Pimple_Plucker.png", at[size_t(k)], reach::kPlucker);
        EXPECT_EQ(spa()["removedCount"], (k + 1) % 3) << "pluck " << k;
        wait(1.1);  // the touch lock
    }
    EXPECT_EQ(node("texture=Spa_Pimple_Plucker.png")["opacity"], 200);
}

inline void SpaPlayer::cleanMarks() {
    const std::vector<Pt> at = pimples();  // the marks took their places
    for (int k = 0; k < 3; ++k) {
        useTool("Spa_Cotton_Bud.png", at[size_t(k)], reach::kBud);
        EXPECT_EQ(spa()["removedCount"], (k + 1) % 3) << "mark " << k;
        wait(2.3);  // the bud rubs, then goes home
    }
    EXPECT_EQ(node("texture=Spa_Cotton_Bud.png")["opacity"], 200);
}

inline void SpaPlayer::stripNose() {
    useTool("Spa_Nose_Mask.png", noseTarget(), reach::kNoseStrip);
    EXPECT_EQ(node("texture=Spa_Nose_Mask.png")["opacity"], 200);
    EXPECT_EQ(node("texture=Spa_Nose_Dot.png")["visible"], false);
    wait(3.1);
    // The strip peeled off through its frames and was pulled away to the right.
    const json strip = node("texture=Nose_6.png");
    EXPECT_EQ(strip["pos"], json::array({399 + 700, 476}));
}

inline void SpaPlayer::burnSpot() {
    holdOver("Spa_Laser.png", pos(node("texture=Black_Dot.png")), reach::kLaser, 19);
    EXPECT_EQ(spa()["blackpointOpacity"], 65);
    EXPECT_EQ(node("texture=Spa_Laser.png")["opacity"], 200);
    wait(1.1);
}

inline void SpaPlayer::creamSpot() {
    useTool("Spa_cream.png", pos(node("texture=Black_Dot.png")), reach::kCream);
    wait(1.3);  // the used tools slide off and the last cream slides in
}

inline void SpaPlayer::creamCheeks() {
    const std::vector<Pt> at = cheeks();
    useTool("Spa_CreamLastTool.png", at[0], reach::kLastCream);
    wait(1.1);
    useTool("Spa_CreamLastTool.png", at[1], reach::kLastCream);
    EXPECT_EQ(node("texture=Spa_CreamLastTool.png")["opacity"], 200);
    wait(3.4);  // the massage, then the popup
}

inline void SpaPlayer::playFacial() {
    pluckPimples();
    cleanMarks();
    stripNose();
    burnSpot();
    creamSpot();
    creamCheeks();
}

inline void SpaPlayer::layFoam() {
    const std::vector<Pt> at = markers();
    ASSERT_EQ(at.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        useTool("Spa_Bubble_Mask.png", at[size_t(k)], reach::kBubbleMask);
        EXPECT_EQ(spa()["bubbleSpot"], k + 1);
        wait(k == 0 ? 1.1 : 2.1);
    }
}

inline void SpaPlayer::rinseFoam() {
    // Over the face the rinse runs every frame: 246 of them.
    const Pt finger{kOverFace.x - reach::kShower.x, kOverFace.y - reach::kShower.y};
    press(centre(node("texture=Spa_Shower.png")));
    move(finger);
    frames(246);
    EXPECT_EQ(spa()["foamCleared"], 1);
    lift(finger);
    wait(2.1);
}

inline void SpaPlayer::wipeDrops() {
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

inline void SpaPlayer::steamFace() {
    holdOver("Spa_Steamer.png", kSteamSpot, reach::kSteamer, 100);
    EXPECT_EQ(spa()["SteamCounter"], 100);
    wait(2.4);
}

inline void SpaPlayer::playSteam() {
    layFoam();
    rinseFoam();
    wipeDrops();
    steamFace();
}

inline void SpaPlayer::tapDone() {
    const Pt done = centre(node("texture=Complete_DoneBtn.png"));
    press(done);
    lift(done);
}

}  // namespace glimmora::testing
