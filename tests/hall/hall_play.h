// Playing the hall through the headless driver as a player would: open a level, wait for a
// customer to arrive, drag her to a station, drag a tool onto her, press Done in the room,
// tap her reward; and reading back what the driver reports (the hall's fields, the nodes).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"

namespace glimmora::testing {

using nlohmann::json;

struct Point {
    double x, y;
};

class HallPlay : public ::testing::Test {
  protected:
    // A new game with this seed (and the parent's options, when given, set as --options sets
    // them), then a hall of the level (SelectedLevel set, `scene Hall`).
    void open(int level, uint64_t seed = 1, std::optional<ComfortSet> comfort = std::nullopt);
    // Store commands run on each new game before its hall opens (picking a language).
    std::vector<std::string> beforeOpening_;
    // Another hall of the level in the same game (the random source runs on).
    void reopen(int level);
    Driver& driver() { return *driver_; }
    json run(const std::string& command) { return ok(*driver_, command); }

    // Game time and hall time (seconds since the hall took the stage; the mixing room's time
    // is left out by pressDone, other rooms' only when a test moves hallStart_ itself).
    double now() const;
    double hallTime() const { return now() - hallStart_; }
    // Runs frames until the hall time is `seconds` (nothing when it is already past).
    void waitUntil(double seconds);
    void frames(int n) { run("frames " + std::to_string(n)); }
    // Runs frames until pred holds, at most maxSeconds; true when it held.
    bool waitFor(const std::function<bool()>& pred, double maxSeconds);

    json state() const { return driver_->state(); }
    json hall() const;  // the hall's fields
    json log(double since = 0);
    // A node of the running scene by id (null when gone).
    json node(const json& id) const;
    json figure(int i) const { return node(hall()["customerFigure"][i]); }
    // A child of the node with this tag and class (null when none).
    static json child(const json& parent, int tag, const std::string& cls = "");
    json pose(int i, int k) const { return child(figure(i), k, "Skeleton"); }
    json marker(int station) const { return node(hall()["stationMarker"][station - 1]); }
    json tool(int k) const { return node(hall()["toolSprite"][k - 1]); }
    static Point center(const json& n);
    static Point pos(const json& n) {
        return {n["pos"][0].get<double>(), n["pos"][1].get<double>()};
    }

    // Her sitting pose shows: she has arrived at her waiting spot (or at a station).
    bool arrived(int i) const { return pose(i, 1)["opacity"] == 255; }
    void waitForArrival(int i);
    // Drags customer i from where she stands to a point that puts her box over the station.
    void dragToStation(int i, int station);
    // Drags tool k from the panel so that it is let go at `at` (the tool floats 60 above the
    // finger, so the finger ends 60 below).
    void dragTool(int k, Point at);
    // Drags tool k onto the middle of customer i's figure.
    void giveTool(int k, int i) { dragTool(k, center(figure(i))); }
    // Finishes the room the tool opened: the spa or pimple room's treatment played through to
    // its Done button, the mask prepared in the mixing room (its time left out of the hall's
    // clock); then runs the frame that pops it.
    void pressDone();
    // Seats customer i at the station and gives her every treatment she needs, pressing
    // Done in each room and waiting out each countdown; her reward shows at the end.
    void serveFully(int i, int station);
    // Taps the middle of customer i's collect icon.
    void tapReward(int i);
    int count(const std::string& field, int i) const { return hall()[field][i].get<int>(); }
    // The sound effects played since game time t.
    std::vector<std::string> effectsSince(double t);

    TempFolder folder_;
    std::unique_ptr<Driver> driver_;
    double hallStart_ = 0;
};

}  // namespace glimmora::testing
