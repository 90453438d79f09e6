// MixerView's five steps: what each tool does when it reaches its zone, the tilt of the bottle
// and the jar with their pours, the knife's cut, and the stirring that ends the room.
#include <cmath>

#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "rooms/mixer/mixer_view.h"

namespace glimmora {

using namespace mixer;
using namespace eng;

namespace {

// Plays the room as a chain: oil, honey, lemon, knife, spoon. A step runs at each move event while
// its tool is held: holdConvention keeps the tool at the finger, meetsZone tests it, and on
// contact arrived lets go of it. The effects are timed sequences running side by side, and comesIn
// makes the next tool usable. The bottle and the jar first wait for a scheduled tilt test, fed by
// didAccelerate, and the knife for a swipe judged by cutTest while cutMode_ is set.
constexpr const char* kCheckRotationKey = "checkRotation";
constexpr const char* kCheckRotationJarKey = "checkRotationJar";
constexpr const char* kMixAnimationKey = "mixer_animation";
constexpr const char* kStopMixKey = "stop_mix_animation";
constexpr const char* kPhaseDoneKey = "Phase_done";

FiniteTimeActionPtr wait(float seconds) {
    return DelayTime::create(seconds);
}
FiniteTimeActionPtr opacity(uint8_t o) {
    return FadeTo::create(0.f, o);
}
FiniteTimeActionPtr moveTo(float seconds, Vec2 to) {
    return MoveTo::create(seconds, designPos(to.x, to.y));
}

}  // namespace

// ---- oil ----

void MixerView::stepOil() {
    holdConvention(kOil);
    Sprite* bottle = nodes(kOil).held;
    if (!meetsZone(bottle, bottleZone_)) return;
    undoConvention();
    tiltHints_[0]->setVisible(true);
    if (tiltKeys_ != nullptr && !tiltKeysShown_) {
        tiltKeys_->setVisible(true);
        tiltKeysShown_ = true;
    }
    // Clears selectedTool_, so further moves of the same finger no longer drag the bottle and
    // lifting it does not put the tool back.
    arrived(kOil);
    setAccelerometerEnabled(true);
    bottle->setPosition(designPos(kBottlePlace.x, kBottlePlace.y));
    schedule(kCheckRotationKey, [this](float) { checkRotation(); });
}

// A sample of x = -0.5 turns by -25 degrees, so three of them bring an upright bottle to the
// pouring angle. The two locks keep one sensor from turning both: the bottle's pour locks the
// bottle and its test frees the jar.
void MixerView::didAccelerate(const Acceleration& a) {
    // Each sample turns by its own amount: the turn adds up while the device stays tilted.
    const float turn = static_cast<float>(a.x) * kTiltDegreesPerG;
    if (!bottleTiltLocked_) nodes(kOil).held->runAction(RotateBy::create(0.f, turn));
    if (!jarTiltLocked_) nodes(kHoney).held->runAction(RotateBy::create(0.f, turn));
}

// Keeps the turn between -90 and 0 and tells whether the bottle pours: at -74 it returns false, at
// -75 it snaps to -90 and returns true. While the bottle lies there each call returns true, so
// callers need their own flag to pour once. A hint hidden at -5 does not come back when the bottle
// is raised again.
bool MixerView::tiltTest(Sprite* bottle, Sprite* hint) {
    if (bottle->getRotation() <= kTiltHintGoneAt) hint->setVisible(false);
    if (bottle->getRotation() >= kUpright) {
        bottle->setRotation(kUpright);
    } else if (bottle->getRotation() <= kLying) {
        bottle->setRotation(kLying);
    }
    if (bottle->getRotation() > kPoursAt) return false;
    bottle->setRotation(kLying);
    return true;
}

void MixerView::checkRotation() {
    const bool pours = tiltTest(nodes(kOil).held, tiltHints_[0]);
    if (tiltKeys_ != nullptr && !tiltHints_[0]->isVisible()) tiltKeys_->setVisible(false);
    if (!pours) return;
    jarTiltLocked_ = false;
    // The test keeps running with the bottle lying flat: it pours once.
    if (oilPoured_) return;
    oilPoured_ = true;
    pourOil();
}

void MixerView::pourOil() {
    const float s = scales().s;
    // The second ScaleTo aims at the size already reached, so it is a hold: 0.3 at 0.5 seconds,
    // still until 0.7, then 0.5 at 0.8.
    mixture_->runAction(Sequence::create(wait(0.3f), ScaleTo::create(0.2f, 0.3f * s),
                                         ScaleTo::create(0.2f, 0.3f * s),
                                         ScaleTo::create(0.1f, 0.5f * s)));
    for (size_t i = 0; i < oilDrops_.size(); ++i) {
        const OilDrop& d = kOilDrops[i];
        // The third drop shows at 1, hangs for 0.2 seconds, falls from 1.2 and is gone at 1.7. The
        // bowl's position is already scaled, so it skips designPos.
        oilDrops_[i]->runAction(Sequence::create(
            wait(d.shows), opacity(255), wait(d.falls - d.shows),
            Spawn::create(MoveTo::create(kOilDropFallSeconds, bowlBack_->getPosition()),
                          FadeOut::create(kOilDropFallSeconds))));
    }
    soundAfter(0.3f, kOilPour);

    TouchOn();
    ToolNodes& oil = nodes(kOil);
    oil.held->runAction(Sequence::create(wait(1.5f), Hide::create()));
    oil.icon->runAction(Sequence::create(wait(1.5f), Show::create()));
    // Set at once, before the delayed Show: when the icon returns at 1.5 seconds it cannot be
    // picked up again.
    oil.icon->setOpacity(kNotAvailable);

    bottleTiltLocked_ = true;
    setAccelerometerEnabled(false);
    comesIn(kHoney, 1.f, 3.f);
    burstAtBowl(2.f);
}

// ---- honey ----

void MixerView::stepHoney() {
    holdConvention(kHoney);
    Sprite* jar = nodes(kHoney).held;
    if (!meetsZone(jar, jarZone_)) return;
    undoConvention();
    // Below the z of 2 that the stream and the bowl have, so the honey runs in front of the jar.
    jar->setZOrder(1);
    tiltHints_[1]->setVisible(true);
    arrived(kHoney);
    jar->setPosition(designPos(kJarPlace.x, kJarPlace.y));
    setAccelerometerEnabled(true);
    schedule(kCheckRotationJarKey, [this](float) { checkRotationJar(); });
}

void MixerView::checkRotationJar() {
    if (!tiltTest(nodes(kHoney).held, tiltHints_[1])) return;
    if (honeyPoured_) return;
    honeyPoured_ = true;
    pourHoney();
}

void MixerView::pourHoney() {
    soundAfter(0.5f, kHoneyPour);
    honeyStream_->runAction(Sequence::create(wait(0.5f), opacity(255), wait(1.5f), opacity(0)));

    ToolNodes& honey = nodes(kHoney);
    honey.icon->runAction(Sequence::create(wait(2.f), Show::create()));
    honey.held->runAction(Sequence::create(wait(2.f), Hide::create()));
    honey.icon->setOpacity(kNotAvailable);

    comesIn(kLemon, 2.f, 3.f);
    for (Sprite* shadow : lemonShadows_)
        shadow->runAction(Sequence::create(wait(2.f), Hide::create()));
    for (Sprite* spare : spareLemons_)
        spare->runAction(Sequence::create(wait(2.f), Show::create()));
    burstAtBowl(2.f);
    mixture_->runAction(Sequence::create(wait(0.5f), ScaleTo::create(0.5f, scales().s)));
    setAccelerometerEnabled(false);
}

// ---- lemon ----

void MixerView::stepLemon() {
    holdConvention(kLemon);
    Sprite* lemon = nodes(kLemon).held;
    if (!meetsZone(lemon, boardZone_)) return;
    undoConvention();
    arrived(kLemon);
    lemon->setPosition(kParked);

    cutGuide_->runAction(Sequence::create(wait(0.3f), Show::create()));
    lemonOnBoard_->runAction(Sequence::create(wait(0.1f), Show::create()));
    // The bowl makes room for the board.
    bowlBack_->runAction(moveTo(1.f, kBowlAway));
    bowlFront_->runAction(moveTo(1.f, kBowlAway));
    mixture_->runAction(moveTo(1.f, kMixtureAway));

    for (Sprite* spare : spareLemons_) spare->setPosition(kParked);
    // holdConvention leaves the lemon icon in the tray, so the marker alone stops a second
    // pick-up.
    nodes(kLemon).icon->setOpacity(kNotAvailable);
    comesIn(kKnife, 1.f, 1.f);
}

// ---- knife ----

void MixerView::stepKnife() {
    holdConvention(kKnife);
    Sprite* knife = nodes(kKnife).held;
    if (!meetsZone(knife, boardZone_)) return;
    // The controls stay away: the cut test brings them back while the finger is on the knife.
    arrived(kKnife);
    knife->setPosition(designPos(kKnifePlace.x, kKnifePlace.y));
    // arrived has cleared the selected tool, so this flag is what sends the next moves to cutTest.
    cutMode_ = true;
    swipeHand_->setVisible(true);
}

void MixerView::cutTest() {
    skipButton()->setVisible(false);
    hideControls();
    if (!nodes(kKnife).held->getBoundingBox().containsPoint(touchPoint_)) return;
    undoConvention();
    const float d = std::fabs(swipeStart_.y - touchPoint_.y);
    const bool downwards = touchPoint_.y < swipeStart_.y;
    // Both limits are exclusive: from 520 down to 440 is 80 and cuts, while exactly 60 or 100, or
    // an upward swipe, does not.
    if (downwards && d > kCutMin && d < kCutMax) cutLemon();
}

void MixerView::cutLemon() {
    // Cleared first: the finger may still be moving, and its next events would cut again.
    cutMode_ = false;
    Engine::current().audio().playEffect("lemon cut 2.mp3");

    lemonOnBoard_->runAction(Sequence::create(wait(0.5f), Hide::create()));
    cutLemon_->runAction(Sequence::create(wait(0.5f), Show::create()));
    cutGuide_->runAction(Sequence::create(wait(0.5f), Hide::create()));
    ToolNodes& knife = nodes(kKnife);
    knife.held->runAction(Sequence::create(moveTo(0.5f, kKnifeDown), wait(0.2f), Hide::create()));
    knife.icon->runAction(Sequence::create(wait(1.f), Show::create()));

    // The cut halves leave, a hand squeezes the juice into the bowl that comes back.
    cutLemon_->runAction(Sequence::create(wait(1.5f), moveTo(0.5f, kCutLemonAway)));
    squeezingHand_->runAction(
        Sequence::create(wait(2.f), Show::create(), wait(1.f), Hide::create()));
    lemonDrop_->runAction(Sequence::create(wait(2.f), opacity(255), wait(1.f), opacity(0)));
    soundAfter(2.1f, kLemonDrops);
    soundAfter(2.f, kLemonSqueeze);
    // The bowl is back at 2 seconds, just as the hand and the drops appear.
    bowlBack_->runAction(Sequence::create(wait(1.f), moveTo(1.f, kBowl)));
    bowlFront_->runAction(Sequence::create(wait(1.f), moveTo(1.f, kBowl)));
    mixture_->runAction(Sequence::create(wait(1.f), moveTo(1.f, kMixture)));

    knife.icon->setOpacity(kNotAvailable);
    comesIn(kSpoon, 3.f, 3.f);
    // Where the bowl is now: still off the right edge.
    burstAtBowl(0.f);
    // Stopped before parking, or the loop would fetch the hand back to its start.
    swipeHand_->stopAllActions();
    swipeHand_->setPosition(kParked);
}

// ---- spoon ----

void MixerView::stepSpoon() {
    holdConvention(kSpoon);
    ToolNodes& spoon = nodes(kSpoon);
    if (!meetsZone(spoon.held, boardZone_)) return;
    // The controls stay away until the completion brings the panel and the menu back.
    arrived(kSpoon);
    // Both sprites already have z 2, so the numbers do not change. What counts is the order of the
    // calls: where the latest one set goes on top among equals, the bowl's front ends up over the
    // spoon.
    spoon.held->setZOrder(kBowlZ);
    bowlFront_->setZOrder(kBowlZ);
    Engine::current().audio().playEffect("stir slow.mp3");
    spoon.held->setRotation(kSpoonTilt);
    // The first leg brings the spoon from where it met the zone; in later rounds it already stands
    // at kStir[0], so that leg is a short rest.
    spoon.held->runAction(RepeatForever::create(
        Sequence::create(moveTo(kStirLegSeconds, kStir[0]), moveTo(kStirLegSeconds, kStir[1]),
                         moveTo(kStirLegSeconds, kStir[0]))));
    scheduleOnce(
        kMixAnimationKey, [this](float) { mixer_animation(); }, 0.5f);
    spoon.held->runAction(Sequence::create(wait(kStirSeconds), Hide::create()));
    spoon.icon->runAction(Sequence::create(wait(kStirSeconds), Show::create()));
    // Used at once, so the hidden icon cannot start a second stirring.
    spoon.icon->setOpacity(kNotAvailable);
    scheduleOnce(
        kStopMixKey, [this](float) { stop_mix_animation(); }, kStirSeconds);
    burstAtBowl(2.f);
    scheduleOnce(
        kPhaseDoneKey, [this](float) { Phase_done(); }, kStirSeconds);
}

// ---- shared ----

void MixerView::comesIn(Tool t, float delay, float handDelay) {
    ToolNodes& tool = nodes(t);
    // Full opacity comes before Show, so the icon can be picked up the moment it is seen.
    // comesIn(kHoney, 1, 3) swaps shadow for icon at 1 second and shows the hand at 3; if the jar
    // is placed by then, its hand is parked and the late Show stays out of sight.
    tool.icon->runAction(Sequence::create(wait(delay), opacity(kAvailable), Show::create()));
    tool.shadow->runAction(Sequence::create(wait(delay), Hide::create()));
    tool.hand->runAction(Sequence::create(wait(handDelay), Show::create()));
}

}  // namespace glimmora
