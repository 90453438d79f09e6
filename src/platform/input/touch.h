// A touch as the game sees it: an id and a location in window pixels (origin top left, y down),
// plus the same location converted to world space by the director's exact-fit mapping.
#pragma once

#include <vector>

#include "platform/core/types.h"

namespace eng {

class Touch {
  public:
    Touch(int id, Vec2 window, Vec2 world) : id_(id), window_(window), world_(world) {}
    int getID() const { return id_; }
    // Window pixels, origin top left.
    Vec2 getLocationInView() const { return window_; }
    // World ("GL") space: design units, origin bottom left.
    Vec2 getLocation() const { return world_; }

  private:
    int id_;
    Vec2 window_;
    Vec2 world_;
};

using TouchSet = std::vector<const Touch*>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One accelerometer sample, in g.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;  // seconds
};

}  // namespace eng
