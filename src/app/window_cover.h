// Dimmers cover the whole window: a full-screen picture placed in a popup is squeezed with it
// (the language popup to 0.8, the level map to 0.85, a banner squeeze, a result layer growing
// from nothing), which would leave strips of the window undimmed and, for a background button,
// open to taps. coverWindow keeps the node stretched over the window every frame, whatever its
// ancestors do; the pictures it carries keep their own size.
#pragma once

#include "platform/core/node.h"

namespace glimmora {

// The node's anchor must be its centre (sprites and menu items are); it needs a parent.
void coverWindow(eng::Node& dim);

}  // namespace glimmora
