// The program's command line: headless script / interactive modes and the options that build
// the driver. Kept apart from main() so that it can be tested.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "main/driver/driver_options.h"

namespace glimmora {

struct CommandLine {
    DriverOptions driver;
    bool headless = false;
    bool repl = false;
    std::string script;      // empty: none
    double monkey = 0;       // seconds of game time for the monkey player; 0: none
    bool allLevels = false;  // the monkey starts with every level open and coins to spend
    std::string scene;       // the window opens at this scene's layer class; empty: the splash
    int level = 0;           // the monkey starts in this level's hall; 0: at the scene or splash
    // The game plays itself over a range of levels: headless (--autoplay) or in the window
    // (--demo).
    bool showFrameRate = false;  // the window shows its frames per second from the start
    bool autoplay = false;
    bool demo = false;
    bool pictures = true;  // the autoplay keeps pictures of its way
    double think = 0;      // the autoplay waits this long (game time) before each action
    int firstLevel = 1, lastLevel = 20;
    bool help = false;
    bool version = false;
    bool assetsGiven = false;  // --assets was given; otherwise the program looks for its own pack
    bool installed = false;    // plays from an installed pack, not a build folder's (no ./play.sh)
};

// args without the program name. On a bad command line returns nullopt and says why.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error);
std::string usageText();

}  // namespace glimmora
