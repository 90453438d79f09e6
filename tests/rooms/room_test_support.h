// A driver per test with the spa room open (over a hall or on its own), and the player's moves
// of SpaPlayer.
#pragma once

#include <memory>

#include "rooms/spa_player.h"

namespace glimmora::testing {

class RoomTest : public ::testing::Test, public SpaPlayer {
  public:
    RoomTest();
    Driver& driver() override { return *driver_; }

    // The spa room as the hall hands over to it: the globals, then the room pushed over a hall.
    void openSpaOverHall(int mode, int look = 1, int level = 1);
    // The spa room on its own (nothing to pop back to).
    void openSpaAlone(int mode, int look = 1, int level = 1);

    TempFolder folder_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace glimmora::testing
