// The game playing itself: from the splash through the menu and the level map into each level
// of a range, serving every customer in the hall and playing every treatment room, then on to
// the next level. It plays with a player's input only (touches, drags, tilts, through the
// engine's input queue) and decides from the node tree on stage only (where pictures, texts
// and figures are drawn); it never reaches into the game's scene classes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/autoplay/hand.h"

namespace eng {
class Engine;
}

namespace glimmora::autoplay {

// What one play of a level came to, as the player saw it.
struct LevelReport {
    int level = 0;
    int attempt = 1;     // 1 for the first play of the level in this run
    int customers = 0;   // the hall's counter at the start
    int served = 0;      // rewards collected
    int treatments = 0;  // treatment rooms played
    int progress = 0;    // the level's bar at the end, percent
    bool won = false;
    int stars = 0;       // on the result popup
    int coins = 0;       // earned in this play, as the popup says
    int coinsTotal = 0;  // the coin total the popup shows
};

enum class Moment {
    LevelStarted,  // the hall of the level is on stage
    RoomOpened,    // a treatment room is on stage
    RoomLeft,      // back in the hall from it
    LevelEnded,    // the result popup is shown in full
    LevelLeft,     // the popup's button has led on: the level map (or the next hall) on stage
};

// Saves the frame on stage as a PNG at the path; an empty string on success, else why not.
using Snapshot = std::function<std::string(const std::string& path)>;

struct AutoplayOptions {
    int first = 1, last = 20;  // the levels to play, in order
    int tries = 3;             // plays of a level before the run gives up on it
    PlayStyle style;           // slow or by taps (the parent's options must be set to match)
    // Where the pictures of the way go (created when missing); empty: no pictures.
    std::string pictures;
    Snapshot snapshot;
    // A progress line for the terminal (level, customers served, stars, coins).
    std::function<void(const std::string&)> say;
    // Called at each moment with the play under way, for those who watch (tests).
    std::function<void(Moment, const LevelReport&)> watch;
};

struct AutoplayResult {
    bool ok = false;
    std::string error;               // when not ok: what it waited for, and on which screen
    std::vector<LevelReport> plays;  // every play, in order
    // The level map at the end: the unlocked (bright) levels and the stars on each level.
    int mapUnlocked = 0;
    std::vector<int> mapStars;  // index 0 is level 1
    int mapCoins = 0;
    std::vector<std::string> pictures;  // the files written
    // What the player's hand gave the game: touch move events and tilt samples (none with taps
    // only and tilt by touch).
    int touchMoves = 0;
    int tiltSamples = 0;
};

// Plays on the engine's running game (launched, on any screen of the menus). `runFrame` runs
// one frame; when it returns false the run ends (ok, with what was played so far).
AutoplayResult autoplay(eng::Engine& engine, Hand::FrameRunner runFrame,
                        const AutoplayOptions& options);

}  // namespace glimmora::autoplay
