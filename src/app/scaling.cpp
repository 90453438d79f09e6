// Layout scale factors from the design size.
#include "app/scaling.h"

#include "app/game_state.h"

namespace glimmora {

// Scales are recomputed from My_ScreenSize on each call: 1536 x 2048 gives sx = sy = 2, so
// designPos(100, 50) is (200, 100).
Scales scales() {
    const float w = My_ScreenSize.width;
    const float h = My_ScreenSize.height;
    Scales k;
    // A square screen fails both comparisons, so both axes divide by 1024.
    k.sx = w < h ? w / 768.f : w / 1024.f;
    k.sy = w > h ? h / 768.f : h / 1024.f;
    k.s = (k.sx + k.sy) / 2.f;
    return k;
}

eng::Vec2 designPos(double x, double y) {
    const Scales k = scales();
    return {static_cast<float>(k.sx * x), static_cast<float>(k.sy * y)};
}

}  // namespace glimmora
