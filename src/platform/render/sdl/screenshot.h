// Screenshots of the current frame: the director's running scene (both scenes of a fade while
// one runs) drawn at the window's size, exactly as a frame is drawn, and saved as a PNG.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace eng::sdl {

// Saves the frame at path. Uses the engine's renderer when it can draw off screen, otherwise
// a software renderer made for the occasion. Returns an empty string on success, otherwise
// why it failed.
std::string saveScreenshot(Engine& engine, const std::string& path);

}  // namespace eng::sdl
