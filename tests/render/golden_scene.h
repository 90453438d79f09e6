// The scene of the golden-image tests and where its golden image lives.
#pragma once

#include <string>

#include "platform/core/layer.h"

namespace rendertest {

// Rotated, scaled, mirrored, skewed, tinted and half-transparent sprites, z-order, hidden and
// parked nodes, labels, a progress timer at 37 %, a missing image, particles and a skeleton.
// Let it run a second (60 frames) before the shot, for the particles.
eng::ScenePtr buildGoldenScene();
std::string goldenScenePath();

}  // namespace rendertest
