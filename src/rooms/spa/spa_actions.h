// The spa room's recurring action chains (the pulse of a usable tool, the fading hint arrows,
// the demo hand that shows where to drag) and its one hit test.
#pragma once

#include "platform/actions/action.h"
#include "platform/core/node.h"
#include "platform/core/types.h"

namespace glimmora::spa {

// For ever: up to `up` times the layout scale in 0.3 s, back to `down` times in 0.2 s.
eng::ActionPtr pulseForever(float up, float down);
// For ever: fade in in 0.7 s, out in 0.5 s.
eng::ActionPtr fadeLoop();
// For ever: show, turn to -30 degrees, slide to `to` in 1 s, wait, hide, turn back and jump to
// `back` (design units), wait. With scaleFirst the hand takes the layout scale each round.
eng::ActionPtr demoHandLoop(eng::Vec2 to, eng::Vec2 back, bool scaleFirst = false);

// A probe hits a target when their boxes meet (edges included).
inline bool meets(const eng::Node* a, const eng::Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

}  // namespace glimmora::spa
