// Where a child drags and taps in the hall: a customer who sits waiting onto a free station, a
// tool of the panel onto a seated customer (most often the one her bubble shows in colour), a
// tap on a reward. Read off the node tree by pictures and boxes, as a player sees the hall (the
// autoplay's reading), and played sloppily: the ends land anywhere near the mark, sometimes
// off it.
#pragma once

#include <optional>

#include "main/autoplay/hall_sight.h"
#include "main/autoplay/scene_view.h"
#include "platform/core/types.h"

namespace eng {
class Director;
class Random;
}  // namespace eng

namespace glimmora {

struct ChildsDrag {
    eng::Vec2 from, to;
};

class HallAim {
  public:
    // A drag a child would make in the hall on stage now, picked at random among those there
    // are; nullopt when the hall is not on stage or offers none (nobody waits, no station is
    // free, nobody seated asks for a tool).
    std::optional<ChildsDrag> drag(const eng::Director& director, eng::Random& random);
    // Where a child taps to collect a reward shown in the hall on stage now; nullopt when none.
    std::optional<eng::Vec2> reward(const eng::Director& director, eng::Random& random);

  private:
    std::optional<autoplay::HallSight> look(const eng::Director& director);

    autoplay::SceneView view_;
};

}  // namespace glimmora
