// The monkey player: for a given length of game time it plays whatever scene the game is in
// with random taps, drags, two fingers, back presses, tilts, background and foreground,
// surface re-creation, screenshots and Java callbacks, through the driver's own commands, and
// watches every frame for what must never happen (a scene stack that grows, coins that change
// other than by a reward or a skip, progress lost). Reproducible: the same seed, the same run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "main/driver/driver_options.h"

namespace glimmora {

class Driver;

struct MonkeyOptions {
    double seconds = 60;     // game time to play
    std::string startScene;  // a scene class to open right after the launch; empty: the splash
    int startLevel = 0;      // 1..20: open that level's hall right after the launch instead
    // Before the launch, every level open, at least kMonkeyCoins coins and the rooms' skip
    // button shown (what a seasoned player has), so that the random play reaches every level,
    // room, skip and popup: on a fresh install it never wins level 1.
    bool allLevelsOpen = false;
    // Called between moves with the game time; tools and tests may act on the game there.
    std::function<void(Driver&, double time)> betweenMoves;
    // Receives a line about the run's progress every minute of game time.
    std::function<void(const std::string&)> progress;
};

struct MonkeyReport {
    uint64_t seed = 0;
    double time = 0;  // game time at the end
    uint64_t frames = 0;
    std::map<std::string, int> moves;        // moves played, by kind
    std::map<std::string, uint64_t> scenes;  // frames spent in each scene class
    std::map<std::string, int> layers;       // moves made with each game layer shown
    size_t deepestStack = 0;                 // the most scenes on the stack at once
    std::map<int32_t, int> coinChanges;      // changes of "CoinCollect" seen, by amount
    std::map<int, int> halls;                // halls opened, by level
    // Rooms entered from a hall, by room: "SpaView 1" (the facial), "SpaView 2" (bubble and
    // steam), "MixerView", "PimpleView".
    std::map<std::string, int> rooms;
    int pausePopups = 0;                      // pause popups opened over a hall
    std::map<std::string, int> resultPopups;  // halls that came to their result, "won"/"lost"
    std::vector<std::string> problems;        // what went wrong, with the game time
    nlohmann::json store;                     // the settings file as read back at the end

    bool ok() const { return problems.empty(); }
    nlohmann::json toJson() const;
};

// Plays options.seconds of game time from the launch in a driver of its own (built with
// driver; its seed seeds the game and the monkey alike), shuts the game down, then reads the
// settings file back and checks it. Throws what the Driver's constructor throws.
inline constexpr int32_t kMonkeyCoins = 1000;

MonkeyReport runMonkey(const DriverOptions& driver, const MonkeyOptions& options);

}  // namespace glimmora
