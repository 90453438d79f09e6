// The level's end: the test run after every exit, and the result popup.
#include "hall/hall.h"

namespace glimmora {

void Hall::LevelFailed() {
    --customersLeft_;
    if (customersLeft_ < 1 || (girlsInHall_ == 0 && customersToCome_ == 0))
        Level_complete_popup(levelProgress_->getPercentage() >= 51.f);
}

void Hall::Level_complete_popup(bool /*success*/) {
    if (levelOver_) return;
    levelOver_ = true;
}

bool Hall::pressPopupButtons() {
    return false;
}

void Hall::callHall() {}
void Hall::callLevel() {}

}  // namespace glimmora
