// The hall player's moves, all through driver commands.
#include "hall/hall_play.h"

#include <cmath>
#include <cstdio>

#include "rooms/room_players.h"

namespace glimmora::testing {

namespace {

// Turns a player's moves into the driver's text commands and reads their effect back from the JSON
// state it reports. open() builds a new driver and hands over to reopen(), which sets hallStart_,
// the zero point of hall time for all the waits. Each move looks its nodes up in the current tree
// and sends a drag or tap from their positions. serveFully() shows the order needed: arrival,
// seat, tool, room, countdown.
json findById(const json& n, const json& id) {
    if (n.is_null()) return json();
    // Each node must carry an id, since operator[] on a const json may not be asked for a missing
    // key.
    if (n["id"] == id) return n;
    if (n.contains("children"))
        for (const json& c : n["children"]) {
            json found = findById(c, id);
            if (!found.is_null()) return found;
        }
    return json();
}

std::string point(Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

}  // namespace

void HallPlay::open(int level, uint64_t seed, std::optional<ComfortSet> comfort) {
    // The old driver goes first: assignment alone would build the new one while the old one still
    // existed on the same folder.
    driver_.reset();
    DriverOptions options = optionsIn(folder_);
    options.seed = seed;
    options.comfort = comfort;
    driver_ = std::make_unique<Driver>(options);
    for (const std::string& line : beforeOpening_) run(line);
    reopen(level);
}

void HallPlay::reopen(int level) {
    run("global SelectedLevel " + std::to_string(level));
    const json answer = run("scene Hall");
    // `scene` ran the frame in which the hall took the stage; its timers count from the next.
    hallStart_ = answer["time"].get<double>();
}

double HallPlay::now() const {
    return driver_->state()["time"].get<double>();
}

void HallPlay::waitUntil(double seconds) {
    // At 60 frames a second, going from hall time 7.5 to 8 runs 30 frames.
    const long n = std::lround((seconds - hallTime()) * 60.0);
    if (n > 0) frames(static_cast<int>(n));
}

bool HallPlay::waitFor(const std::function<bool()>& pred, double maxSeconds) {
    // pred is tested before each frame, so one that already holds costs no time. The limit is
    // inclusive: 3 seconds means up to 181 tests.
    for (int f = 0; f <= std::lround(maxSeconds * 60.0); ++f) {
        if (pred()) return true;
        frames(1);
    }
    return false;
}

json HallPlay::log(double since) {
    char number[32];
    // Seventeen significant digits bring a double back unchanged; std::to_string would cut it to
    // six decimals and shift the cut-off.
    std::snprintf(number, sizeof number, "%.17g", since);
    return run(std::string("log ") + number);
}

json HallPlay::hall() const {
    return driver_->state()["layers"]["Hall"];
}

json HallPlay::node(const json& id) const {
    return findById(driver_->state()["tree"], id);
}

json HallPlay::child(const json& parent, int tag, const std::string& cls) {
    for (const json& c : parent["children"])
        if (c["tag"] == tag && (cls.empty() || c["class"] == cls)) return c;
    return json();
}

Point HallPlay::center(const json& n) {
    const json& b = n["bbox"];
    // bbox is x, y, width, height: 100, 200, 50, 80 gives the middle 125, 240.
    return {b[0].get<double>() + b[2].get<double>() / 2,
            b[1].get<double>() + b[3].get<double>() / 2};
}

void HallPlay::waitForArrival(int i) {
    ASSERT_TRUE(waitFor([&] { return arrived(i); }, 30)) << "customer " << i << " never sat down";
}

void HallPlay::dragToStation(int i, int station) {
    const Point from = center(figure(i));
    const Point m = pos(marker(station));
    // Her figure goes where the finger is, feet first: 100 below the marker puts the marker
    // inside her box, which is about 236 tall.
    run("drag " + point(from) + " " + point({m.x, m.y - 100}) + " 0.3");
}

void HallPlay::dragTool(int k, Point at) {
    const Point home = pos(tool(k));
    run("drag " + point(home) + " " + point({at.x, at.y - 60}) + " 0.3");
}

void HallPlay::pressDone() {
    const json running = state()["running"];
    // A real room: its treatment is played through to its Done button.
    const RoomPlayer* room = running.is_string() ? roomPlayer(running.get<std::string>()) : nullptr;
    ASSERT_NE(room, nullptr) << "not a room: " << running;
    const double start = room->hallWaits ? now() : 0;
    room->playToDone(*driver_);
    // Moving the zero point by the room's length holds hall time still: start 2, room from 20 to
    // 26, start becomes 8, and hall time is 18 before and after.
    if (room->hallWaits) hallStart_ += now() - start;
    ASSERT_EQ(state()["running"], "Hall");
}

void HallPlay::serveFully(int i, int station) {
    waitForArrival(i);
    dragToStation(i, station);
    frames(20);
    ASSERT_TRUE(hall()["seatedFlag"][i].get<bool>()) << "customer " << i;
    while (count("treatmentsLeft", i) > 0) {
        const int needs = count("treatmentsLeft", i);
        // The number of treatments left doubles as the tool number, so a customer with three gets
        // tools 3, 2 and 1.
        giveTool(needs, i);
        frames(1);
        pressDone();  // the hall's fields show again once it is back on stage
        ASSERT_EQ(count("treatmentsLeft", i), needs - 1);
        run("wait 10.05");
    }
}

void HallPlay::tapReward(int i) {
    const json icon = child(figure(i), 25);
    run("tap " + point(center(icon)));
}

std::vector<std::string> HallPlay::effectsSince(double t) {
    std::vector<std::string> files;
    // Kept in a named value because a loop over log(t)["sounds"] directly could outlive the
    // temporary it points into.
    const json events = log(t);
    for (const json& s : events["sounds"])
        if (s["op"] == "effect") files.push_back(s["file"]);
    return files;
}

}  // namespace glimmora::testing
