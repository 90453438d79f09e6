// A window that only says something to the person at the computer (a second copy of the game
// that must not play): a few lines of text drawn with the game's fonts, until the window is
// closed, a key is pressed or it is clicked.
#pragma once

#include <string>
#include <vector>

namespace eng::sdl {

class Window;

struct NoticeLine {
    std::string text;
    float size = 28;  // pixels, at a window of the design's width
};

// Shows the lines, centred one under the other (each wrapped to the window's width), and
// returns once the person has seen them. False when nothing could be drawn.
bool showNotice(Window& window, const std::string& title, const std::vector<NoticeLine>& lines);

}  // namespace eng::sdl
