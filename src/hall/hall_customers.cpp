// Customers coming and going: who is called in and when, the walk from the door to her
// waiting chair in three poses, the walk out, and the door that slides open for both.
#include <string>

#include "app/scaling.h"
#include "fx/zorder_change.h"
#include "hall/hall.h"
#include "hall/hall_actions.h"
#include "platform/engine.h"

namespace glimmora {

using namespace hall;

namespace {
constexpr const char* kSetentryKey = "Setentry";
constexpr int kDoorSlideTag = 77;
}  // namespace

void Hall::takeNextCustomer() {
    if (leaving_ || entryBusy_ || customersToCome_ <= 0) return;
    --customersToCome_;
    GirlEntry(customersToCome_ + 1);
}

void Hall::StarView() {
    takeNextCustomer();
}

void Hall::GirlChecker() {
    if (girlsInHall_ < kCheckerCrowd) takeNextCustomer();
}

void Hall::Setentry() {
    entryBusy_ = false;
}

void Hall::GirlEntry(int /*n*/) {
    if (entryBusy_) return;
    entryBusy_ = true;
    scheduleOnce(
        kSetentryKey, [this](float) { Setentry(); }, kEntryLockSeconds);

    ++girlsInHall_;
    countLabel_->setString(std::to_string(customersToCome_));

    const int i = customersToCome_;
    Customer& c = customer(i);
    // She comes down from the door facing the player, walks sideways to her chair, sits.
    const float down = kEntryStartDelay + kEntryDownSeconds;
    const float across = c.waitSpot.x * kSideSecondsPerUnit;
    eng::SkeletonNode* figure = c.figure();
    figure->stopAllActions();
    figure->runAction(eng::Sequence::create(
        wait(kEntryStartDelay), eng::Show::create(), ZorderChange::create(1),
        eng::MoveTo::create(kEntryDownSeconds, designPos(kEntryTurn.x, kEntryTurn.y)), opacity(0),
        eng::MoveTo::create(across, c.waitSpot), call([this, i] { DecresProgress(i); })));
    c.pose(kSide)->runAction(
        eng::Sequence::create(wait(down), opacity(255), wait(across), opacity(0)));
    c.pose(kSitting)->runAction(eng::Sequence::create(wait(down), wait(across), opacity(255)));
    slideDoor();
}

void Hall::GirlExit(int i) {
    Customer& c = customer(i);
    eng::SkeletonNode* figure = c.figure();
    figure->stopAllActions();
    c.sprite(CustomerSprite::DropGlow)->setVisible(false);

    takeNextCustomer();

    --girlsInHall_;
    c.leaving = true;
    c.sprite(CustomerSprite::RequestBubble)->setVisible(false);
    c.sprite(CustomerSprite::PatienceFrame)->setVisible(false);
    c.patienceBar->setVisible(false);

    // Sideways to the wall, then up to the door: each leg's length decides its time.
    const Scales sc = scales();
    const eng::Vec2 from = figure->getPosition();
    const float across = from.x * kSideSecondsPerUnit;
    const float up = (kFigureHome.y * sc.sy - from.y) * kDoorSecondsPerUnit;
    const unsigned z = static_cast<unsigned>(figure->getZOrder() + 1);
    figure->runAction(eng::Sequence::create(
        opacity(0), ZorderChange::create(z),
        eng::MoveTo::create(across, {kExitTurnX * sc.sx, from.y - kExitTurnDrop * sc.sy}),
        ZorderChange::create(1), eng::MoveTo::create(up, designPos(kExitDoor.x, kExitDoor.y)),
        ZorderChange::create(0), wait(kLeftHallPause), eng::Hide::create(),
        call([this] { LevelFailed(); })));

    c.pose(kSitting)->setOpacity(0);
    eng::SkeletonNode* side = c.pose(kSide);
    side->setScaleX(-side->getScaleX());  // she walks to the left now
    side->runAction(eng::Sequence::create(opacity(255), wait(across), opacity(0)));
    c.pose(kBack)->runAction(eng::Sequence::create(wait(across), opacity(255)));

    hallDoor_->runAction(
        eng::Sequence::create(wait(across), wait(up - kDoorEarly), call([this] { slideDoor(); })));
}

void Hall::slideDoor() {
    // Open and shut between two fixed points: a slide that starts while another is under way
    // takes over from it, so overlapping entries and exits never leave the door ajar.
    const eng::Vec2 open = doorHome_ - eng::Vec2{kDoorSlide * scales().sx, 0};
    hallDoor_->stopActionByTag(kDoorSlideTag);
    auto slide = eng::Sequence::create(eng::MoveTo::create(kDoorSlideSeconds, open),
                                       eng::MoveTo::create(kDoorSlideSeconds, doorHome_));
    slide->setTag(kDoorSlideTag);
    hallDoor_->runAction(slide);
    eng::Engine::current().audio().playEffect(kDoorSound);
}

}  // namespace glimmora
