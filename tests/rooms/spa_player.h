// The moves a player makes in the spa room, through driver commands only: press a tool, move
// it so that its working end lands on a target, lift it; each step of the two treatments and
// the whole treatments, as main/autoplay/spa_moves.h writes them down for every player, with
// what the room must show after each. Header-only, so the hall's tests can play the room too.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "main/autoplay/spa_moves.h"

namespace glimmora::testing {

// A point in design units.
using Pt = moves::Point;
using moves::fingerFor;

// Where a tool's working end sits relative to the finger that holds it; the points on the face
// where the shower rinses and the steamer counts.
namespace reach = moves::spa::reach;
using moves::spa::kOverFace;
using moves::spa::kSteamSpot;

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

    // A step of a treatment: its tool on each of its targets in turn, found as the step says.
    // `held(k)` runs while the tool is held over target k, `used(k)` once it is let go, before
    // the room's wait; a fatal failure in either ends the step.
    using Check = std::function<void(int k)>;
    void playStep(const moves::spa::ToolStep& step, const Check& used = {}, const Check& held = {});
    // The step's targets as they stand now (fails the test unless there are as many as it
    // treats).
    std::vector<Pt> targets(const moves::spa::Target& target);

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
    // One step with its checks.
    void playChecked(const moves::spa::ToolStep& step);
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

inline std::vector<Pt> SpaPlayer::targets(const moves::spa::Target& t) {
    using moves::spa::Pick;
    std::vector<Pt> out;
    const std::string picture = std::string("\"texture=") + (t.picture ? t.picture : "") + "\"";
    switch (t.pick) {
        case Pick::AtZ:
            for (const json& n : nodes(picture))
                if (n["z"] == t.z) out.push_back(pos(n));
            break;
        case Pick::First:
            out.push_back(pos(node(picture)));
            break;
        case Pick::Hidden:
            for (const json& n : nodes(picture + " shown=false")) out.push_back(pos(n));
            break;
        case Pick::Flat:
            for (const json& n : nodes(picture))
                if (n["scale"][0] == 0) out.push_back(pos(n));
            break;
        case Pick::LastShown: {
            json last;
            for (const json& n : nodes(picture + " shown=true"))
                if (n["z"] == t.z) last = n;
            if (!last.is_null()) out.push_back(centre(last));
            break;
        }
        case Pick::Fixed:
            out.push_back(t.at);
            break;
    }
    // One at a time for those looked for anew before each use.
    EXPECT_EQ(out.size(), t.pick == Pick::LastShown ? 1u : static_cast<size_t>(t.count)) << t.what;
    return out;
}

inline void SpaPlayer::playStep(const moves::spa::ToolStep& s, const Check& used,
                                const Check& held) {
    const bool anew = s.target.pick == moves::spa::Pick::LastShown;
    std::vector<Pt> at;
    if (!anew) {
        at = targets(s.target);
        if (at.size() != static_cast<size_t>(s.target.count)) return;
    }
    for (int k = 0; k < s.target.count; ++k) {
        if (anew) {
            at = targets(s.target);
            if (at.empty()) return;
        }
        press(centre(node("\"texture=" + std::string(s.tool) + "\"")));
        const Pt finger = fingerFor(at[anew ? 0 : static_cast<size_t>(k)], s.reach);
        for (int i = 0; i < s.moves; ++i) move({finger.x + static_cast<float>(i % 2), finger.y});
        if (s.holdFrames) frames(s.holdFrames);
        if (held) held(k);
        if (::testing::Test::HasFatalFailure()) return;
        lift(finger);
        if (used) used(k);
        if (::testing::Test::HasFatalFailure()) return;
        if (const double w = s.waitAfter(k); w > 0) wait(w);
    }
}

inline std::vector<Pt> SpaPlayer::pimples() {
    return targets(moves::spa::kPimples);
}

inline Pt SpaPlayer::noseTarget() {
    const std::vector<Pt> at = targets(moves::spa::kNoseTarget);
    return at.empty() ? Pt{} : at[0];
}

inline std::vector<Pt> SpaPlayer::markers() {
    return targets(moves::spa::kFoamSpots);
}

inline std::vector<Pt> SpaPlayer::cheeks() {
    return targets(moves::spa::kCheeks);
}

inline std::vector<Pt> SpaPlayer::drops() {
    std::vector<Pt> out;
    for (const json& n : nodes("texture=SpaView_Bubble.png"))
        if (n["z"] == 30) out.push_back(centre(n));
    EXPECT_EQ(out.size(), 8u);
    return out;
}

inline void SpaPlayer::pluckPimples() {
    playStep(moves::spa::kPluck,
             [&](int k) { EXPECT_EQ(spa()["removedCount"], (k + 1) % 3) << "pluck " << k; });
    EXPECT_EQ(node("texture=Spa_Pimple_Plucker.png")["opacity"], 200);
}

inline void SpaPlayer::cleanMarks() {
    playStep(moves::spa::kCleanMarks,
             [&](int k) { EXPECT_EQ(spa()["removedCount"], (k + 1) % 3) << "mark " << k; });
    EXPECT_EQ(node("texture=Spa_Cotton_Bud.png")["opacity"], 200);
}

inline void SpaPlayer::stripNose() {
    playStep(moves::spa::kStripNose, [&](int) {
        EXPECT_EQ(node("texture=Spa_Nose_Mask.png")["opacity"], 200);
        EXPECT_EQ(node("texture=Spa_Nose_Dot.png")["visible"], false);
    });
    // The strip peeled off through its frames and was pulled away to the right.
    const json strip = node("texture=Nose_6.png");
    EXPECT_EQ(strip["pos"], json::array({399 + 700, 476}));
}

inline void SpaPlayer::burnSpot() {
    playStep(moves::spa::kBurnSpot, [&](int) {
        EXPECT_EQ(spa()["blackpointOpacity"], 65);
        EXPECT_EQ(node("texture=Spa_Laser.png")["opacity"], 200);
    });
}

inline void SpaPlayer::creamSpot() {
    playStep(moves::spa::kCreamSpot);  // the used tools slide off and the last cream slides in
}

inline void SpaPlayer::creamCheeks() {
    playStep(moves::spa::kCreamCheeks, [&](int k) {
        if (k == 1) {
            EXPECT_EQ(node("texture=Spa_CreamLastTool.png")["opacity"], 200);
        }
    });  // then the massage, then the popup
}

// The steps with the checks above, by the step they play; a step without checks plays
// unchecked.
struct SpaCheckedStep {
    const moves::spa::ToolStep* step;
    void (SpaPlayer::*play)();
};
inline const SpaCheckedStep kSpaCheckedSteps[] = {
    {&moves::spa::kPluck, &SpaPlayer::pluckPimples},
    {&moves::spa::kCleanMarks, &SpaPlayer::cleanMarks},
    {&moves::spa::kStripNose, &SpaPlayer::stripNose},
    {&moves::spa::kBurnSpot, &SpaPlayer::burnSpot},
    {&moves::spa::kCreamSpot, &SpaPlayer::creamSpot},
    {&moves::spa::kCreamCheeks, &SpaPlayer::creamCheeks},
    {&moves::spa::kLayFoam, &SpaPlayer::layFoam},
    {&moves::spa::kRinseFoam, &SpaPlayer::rinseFoam},
    {&moves::spa::kWipeDrops, &SpaPlayer::wipeDrops},
    {&moves::spa::kSteamFace, &SpaPlayer::steamFace},
};

inline void SpaPlayer::playChecked(const moves::spa::ToolStep& step) {
    for (const SpaCheckedStep& c : kSpaCheckedSteps)
        if (c.step == &step) return (this->*c.play)();
    playStep(step);
}

inline void SpaPlayer::playFacial() {
    for (const moves::spa::ToolStep* step : moves::spa::kFacial) playChecked(*step);
}

inline void SpaPlayer::layFoam() {
    playStep(moves::spa::kLayFoam, [&](int k) { EXPECT_EQ(spa()["bubbleSpot"], k + 1); });
}

inline void SpaPlayer::rinseFoam() {
    // Over the face the rinse runs every frame: 246 of them.
    playStep(moves::spa::kRinseFoam, {}, [&](int) { EXPECT_EQ(spa()["foamCleared"], 1); });
}

inline void SpaPlayer::wipeDrops() {
    playStep(moves::spa::kWipeDrops, [&](int k) {
        if (k == moves::spa::kFoamDrop.count - 1) {
            EXPECT_EQ(spa()["wipedDrops"], 8);
        }
    });
}

inline void SpaPlayer::steamFace() {
    playStep(moves::spa::kSteamFace, [&](int) { EXPECT_EQ(spa()["SteamCounter"], 100); });
}

inline void SpaPlayer::playSteam() {
    for (const moves::spa::ToolStep* step : moves::spa::kSteam) playChecked(*step);
}

inline void SpaPlayer::tapDone() {
    const Pt done = centre(node("texture=Complete_DoneBtn.png"));
    press(done);
    lift(done);
}

}  // namespace glimmora::testing
