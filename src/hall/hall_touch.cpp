// Serving by touch: picking up a waiting customer or a tool, dragging them (the free station
// under her lights up, the customer under a fitting tool glows), and the drops: a customer on
// a free station is seated, the right tool on a seated customer starts her treatment, and
// anything else flies back where it came from.
#include "app/scaling.h"
#include "fx/hint_animation.h"
#include "hall/hall.h"
#include "hall/hall_actions.h"
#include "platform/engine.h"

namespace glimmora {

using namespace hall;

namespace {
constexpr int kToolReturnTag = 79;
constexpr int kPickedUpZ = 11;
}  // namespace

void Hall::onTouchBegan() {
    if (pressPopupButtons()) return;
    if (levelOver_) return;
    trackTouch(true);
    if (heldByTap_) placeHeld();
    pickUpCustomer();
    pickUpTool();
    collectRewards(touchPoint_);
    pressPause();
}

void Hall::onTouchMoved() {
    if (levelOver_) return;
    trackTouch(false);
    if (selectedGirl_) dragCustomer();
    if (selectedTool_) dragTool();
}

void Hall::onTouchEnded() {
    if (keepTapped()) return;
    if (selectedTool_ && dropTool()) return;
    if (selectedGirl_) dropCustomer();
}

bool Hall::pickUpCustomer() {
    if (selectedGirl_) return false;
    const int i = pickableAt(touchPoint_);
    if (i < 0) return false;
    Customer& c = customer(i);
    eng::SkeletonNode* figure = c.figure();
    hint_->HideHint();
    eng::Engine::current().audio().playEffect(kTapSound);
    pickupPoint_ = figure->getPosition();
    figure->stopAllActions();  // also her pending exit
    figure->setZOrder(kPickedUpZ);
    c.patienceBar->stopAllActions();
    selectedGirl_ = i + 1;
    return true;
}

int Hall::pickableAt(eng::Vec2 p) const {
    // Where customers overlap, the one with the highest index is on top of the pile. A sitting
    // pose that shows means she has arrived and has not started to leave.
    for (int i = customerCount_ - 1; i >= 0; --i) {
        const Customer& c = customer(i);
        if (c.figure()->getBoundingBox().containsPoint(p) && c.pose(kSitting)->getOpacity() != 0 &&
            !c.seatedFlag)
            return i;
    }
    return -1;
}

bool Hall::pickUpTool() {
    if (selectedTool_) return false;
    for (int k = 1; k <= kTools; ++k) {
        eng::Sprite* tool = toolSprites_[static_cast<size_t>(k - 1)];
        if (!tool->isVisible() || !tool->getBoundingBox().containsPoint(touchPoint_)) continue;
        hint_->HideHint();
        selectedTool_ = k;
        eng::Engine::current().audio().playEffect(kTapSound);
        return true;
    }
    return false;
}

void Hall::dragCustomer() {
    eng::SkeletonNode* figure = customer(selectedGirl_ - 1).figure();
    figure->setPosition(touchPoint_);
    const eng::Rect box = figure->getBoundingBox();
    for (Station& s : stations_) {
        const bool offer =
            box.containsPoint(s.marker->getPosition()) && s.marker->getOpacity() == kStationFree;
        s.marker->setVisible(offer);
        s.chair->setVisible(!offer);
    }
}

void Hall::dragTool() {
    eng::Sprite* tool = toolSprites_[static_cast<size_t>(selectedTool_ - 1)];
    tool->setPosition(touchPoint_ + eng::Vec2{0, kToolLift * scales().sy});
    for (int i = 0; i < customerCount_; ++i) {
        customer(i)
            .sprite(CustomerSprite::DropGlow)
            ->setVisible(acceptsTool(i, selectedTool_, tool->getPosition()));
    }
}

bool Hall::acceptsTool(int i, int tool, eng::Vec2 p) const {
    const Customer& c = customer(i);
    return c.figure()->getBoundingBox().containsPoint(p) && c.treatmentsLeft >= 1 &&
           c.patienceBar->isVisible() && c.seatedFlag && tool == c.treatmentsLeft;
}

bool Hall::dropTool() {
    const int k = selectedTool_;
    eng::Sprite* tool = toolSprites_[static_cast<size_t>(k - 1)];
    const eng::Vec2 home = toolHomes_[static_cast<size_t>(k - 1)];
    auto back = eng::MoveTo::create(kToolReturnSeconds, home);
    back->setTag(kToolReturnTag);
    tool->runAction(back);
    // Tested where the tool was let go, before it flies back.
    const eng::Vec2 at = tool->getPosition();
    for (int i = 0; i < customerCount_; ++i) {
        if (!acceptsTool(i, k, at)) continue;
        eng::Engine::current().audio().playEffect(kToolDropSound);
        CallView(i, customer(i).treatmentsLeft);
        customer(i).sprite(CustomerSprite::DropGlow)->setVisible(false);
        tool->stopActionByTag(kToolReturnTag);
        tool->setPosition(home);
        selectedTool_ = 0;
        return true;
    }
    selectedTool_ = 0;
    return false;
}

void Hall::dropCustomer() {
    const int i = selectedGirl_ - 1;
    Customer& c = customer(i);
    eng::SkeletonNode* figure = c.figure();
    TouchActiveDelay(kSeatSeconds);
    if (!c.seatedFlag) {
        figure->stopAllActions();
        figure->runAction(eng::Sequence::create(eng::MoveTo::create(kSeatSeconds, pickupPoint_),
                                                call([this, i] { DecresProgress(i); })));
        figure->setZOrder(1);
    }
    for (int station = 1; station <= kStations; ++station) {
        Station& s = stations_[static_cast<size_t>(station - 1)];
        if (s.marker->getOpacity() == kStationFree) {
            s.marker->setVisible(false);
            s.chair->setVisible(true);
        }
        if (figure->getBoundingBox().containsPoint(s.marker->getPosition()) && !c.seatedFlag &&
            s.marker->getOpacity() == kStationFree)
            seat(i, station);
    }
    selectedGirl_ = 0;
}

void Hall::seat(int i, int station) {
    Customer& c = customer(i);
    Station& s = stations_[static_cast<size_t>(station - 1)];
    const Scales sc = scales();
    if (hintMode_) {
        // Next, the tool she needs onto where she sits.
        const eng::Vec2 tool = toolHomes_[static_cast<size_t>(c.treatmentsLeft - 1)];
        showHint({tool.x, toolHomes_[0].y}, s.marker->getPosition());
    }
    c.stationOf = station;
    s.marker->setOpacity(kStationTaken);
    c.seatedFlag = true;
    eng::SkeletonNode* figure = c.figure();
    figure->setZOrder(s.chair->getZOrder());
    figure->stopAllActions();
    const eng::Vec2 seatAt =
        s.marker->getPosition() + eng::Vec2{kSeatOffset.x * sc.sx, kSeatOffset.y * sc.sy};
    figure->runAction(eng::Sequence::create(eng::MoveTo::create(kSeatSeconds, seatAt),
                                            call([this, i] { DecresProgress(i); })));
    eng::Engine::current().audio().playEffect(kSeatSound);
    // The station is taken until this fade (or a later one) has run its course.
    s.marker->runAction(
        eng::Sequence::create(opacity(0), eng::FadeTo::create(kStationBusySeconds, kStationFree)));
    takeNextCustomer();
    tintIcons(i, c.treatmentsLeft);
}

}  // namespace glimmora
