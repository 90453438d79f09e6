// The game in a browser tab: the canvas as the window, the real renderer and sound, one fixed
// frame per animation frame of the page, the store's writes handed to the page to keep, and the
// tab's visibility as the app's background and foreground.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "main/driver/command_line.h"

namespace glimmora {

class WebGame;

// A game global set by name once the game has launched, before the scene asked for with
// --scene is built (a measure opens level 20's hall with SelectedLevel=20).
struct GlobalSetting {
    std::string name, value;
};

// Starts the game on the page's canvas and returns; the page's frame loop runs it from then on.
// Null (with a line on the console) when the canvas gave no renderer.
WebGame* startWebGame(const CommandLine& cl, const std::vector<GlobalSetting>& globals);

// Frames per second and the average time of a frame's update and draw (milliseconds) over the
// last whole second, and the scene on stage; "{}" before the first second.
std::string webFrameStats(const WebGame& game);

// What tests and measures ask of the running game, as JSON: "state" gives the frame, the game
// time, the scene on stage, whether frames run and music plays, the last tilt the page's
// orientation events gave (g), and the store's values; "nodes
// FILTER..." the nodes of the scene on stage that match the driver's `nodes` filters (class=,
// texture=, text=, tag=, shown=, layer=).
std::string webQuery(const WebGame& game, const std::string& question);

// One sample of the device's tilt, in g (from the page's orientation events).
void webTilt(WebGame& game, double x, double y, double z);

// The sound files have arrived (after the first frame): effects and music that could not be
// read so far are read again.
void webSoundsArrived(WebGame& game);

// The page's letterbox changed: the canvas is now width x height CSS pixels.
void webResize(WebGame& game, int width, int height);

}  // namespace glimmora
