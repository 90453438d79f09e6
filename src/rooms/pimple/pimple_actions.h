// The pimple room's recurring action chains: the pulse of everything that asks to be touched
// (the lens, the tray's icons, the marks, the arrows, the hand over the pimple).
#pragma once

#include "platform/actions/action.h"

namespace glimmora::pimple {

// For ever: to `up` times the design scale in `seconds`, back to `down` times in as long.
eng::ActionPtr pulseForever(float seconds, float up, float down);
// The same, starting after a delay (seconds).
eng::ActionPtr pulseForeverAfter(float delay, float seconds, float up, float down);

}  // namespace glimmora::pimple
