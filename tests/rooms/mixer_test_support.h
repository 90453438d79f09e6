// The mask-mixing room on the rooms' test fixture: opened as the hall opens it, or on its own,
// with MixerPlayer's moves at hand.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "rooms/mixer/mixer_view.h"
#include "rooms/mixer_player.h"
#include "rooms/room_test_support.h"

namespace glimmora::testing {

class MixerTest : public RoomTest {
  public:
    MixerTest() : mix(*this) {}
    // The game ends before the folder a restart gave it goes.
    ~MixerTest() override { driver_.reset(); }

    // The globals the hall sets, then the room pushed over a waiting hall; touch comes on 2 s
    // after the room starts, and this returns then.
    void openOverHall(int look = 1, int level = 1) {
        setGlobals(look, level);
        run("scene Hall");
        driver_->engine().director().pushScene(MixerView::scene());
        frames(1);
        ASSERT_EQ(driver_->state()["running"], "MixerView");
        wait(2);
        frames(1);
    }
    // The room on its own (nothing to pop back to), just started.
    void openAlone(int look = 1, int level = 1) {
        setGlobals(look, level);
        run("scene MixerView");
    }
    // A new game in a folder of its own, built with these options (the data folder is set).
    void restart(DriverOptions options) {
        driver_.reset();
        folder2_ = std::make_unique<TempFolder>();
        options.dataFolder = folder2_->path();
        options.quietLog = true;
        driver_ = std::make_unique<Driver>(options);
    }

    nlohmann::json room() { return mix.room(); }

    MixerPlayer mix;

  private:
    void setGlobals(int look, int level) {
        run("global SelectedCharacter " + std::to_string(look));
        run("global SelectedLevel " + std::to_string(level));
    }
    std::unique_ptr<TempFolder> folder2_;
};

}  // namespace glimmora::testing
