#include "rooms/room_test_support.h"

#include "platform/engine.h"
#include "rooms/spa/spa_view.h"

namespace glimmora::testing {

RoomTest::RoomTest() : driver_(std::make_unique<Driver>(optionsIn(folder_))) {}

void RoomTest::openSpaOverHall(int mode, int look, int level) {
    run("scene Hall");
    run("global SelectedCharacter " + std::to_string(look));
    run("global WhichSpaLevel " + std::to_string(mode));
    run("global SelectedLevel " + std::to_string(level));
    // What the hall does when a tool goes to a customer: the room over the waiting hall.
    driver_->engine().director().pushScene(SpaView::scene());
    frames(1);
    ASSERT_EQ(driver_->state()["running"], "SpaView");
}

void RoomTest::openSpaAlone(int mode, int look, int level) {
    run("global SelectedCharacter " + std::to_string(look));
    run("global WhichSpaLevel " + std::to_string(mode));
    run("global SelectedLevel " + std::to_string(level));
    run("scene SpaView");
}

}  // namespace glimmora::testing
