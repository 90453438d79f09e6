// One log line from the drawing back-end: to the engine's platform log when an engine is in
// use, to standard error otherwise.
#pragma once

#include <string>

namespace eng::sdl {

void logRenderLine(const std::string& line);

}  // namespace eng::sdl
