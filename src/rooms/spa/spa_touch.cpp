// SpaView's touches: picking a usable tool up, dragging it with its probe, putting it back.
// The panel layer sits at the room's origin unscaled, so tool boxes and the touch point share
// one space.
#include <algorithm>

#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "rooms/spa/spa_actions.h"
#include "rooms/spa/spa_view.h"

namespace glimmora {

using namespace spa;

namespace {

// Turns touches in the spa room into one tool's pick-up, drag and put-back. A tool in hand is
// marked by tag 1: pickUp sets it, release and successSteps clear it, and heldTool finds it by
// scanning the current mode's tools. A new touch leads to pickUp, a move to drag, which places
// sprite and probe before it runs the tool's step, and the lift to release. Loops, sounds and
// emitters started by pickUp or drag outlive a single call, so each tool's branch in release must
// end its own.
eng::AudioEngine& audio() {
    return eng::Engine::current().audio();
}

// The arrows fade in and out while a tool that they point for is held; a new loop replaces
// the one of an earlier pick-up.
void startArrowLoop(eng::Sprite* arrow) {
    arrow->stopAllActions();
    arrow->setScale(scales().s * 0.5f);
    arrow->runAction(fadeLoop());
}

}  // namespace

// Both ends of the range count as tools. kToolCount means empty hands, and since tools_ has
// exactly kToolCount entries, callers must test for it before they use the result as an index.
SpaView::Tool SpaView::heldTool() const {
    const ToolRange& range = kModeTools[panelMode_];
    for (int t = range.first; t <= range.last; ++t)
        if (tools_[t]->getTag() == 1) return static_cast<Tool>(t);
    return kToolCount;
}

const eng::Node* SpaView::toolInHand() const {
    const Tool held = heldTool();
    return held == kToolCount ? nullptr : tools_[held];
}

void SpaView::onRoomTouchBegan() {
    // A second finger picks nothing up while a tool is in hand: picking the held tool up again
    // would start the laser's loop a second time and lose the first one's id.
    if (heldTool() != kToolCount) return;
    const ToolRange& range = kModeTools[panelMode_];
    // Where two boxes overlap, the tool with the lower number wins, because the search ends at the
    // first hit.
    for (int t = range.first; t <= range.last; ++t) {
        eng::Sprite* candidate = tools_[t];
        // Only a fully opaque tool is usable: not yet in play or used up means another opacity.
        if (candidate->getOpacity() == 255 &&
            candidate->getBoundingBox().containsPoint(touchPoint_)) {
            pickUp(static_cast<Tool>(t));
            return;
        }
    }
}

void SpaView::onTouchMoved() {
    eng::Engine::current().platform().log("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x,
                                          touchPoint_.y);
    const Tool held = heldTool();
    if (held != kToolCount) drag(held);
}

void SpaView::onTouchEnded() {
    eng::Engine::current().platform().log("ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint_.x,
                                          touchPoint_.y);
    // successSteps may have cleared the tag during the drag. Then nothing is held any more and the
    // lift skips release altogether.
    const Tool held = heldTool();
    if (held != kToolCount) release(held);
}

void SpaView::onTouchCancelled() {
    // A touch the system takes away puts the tool back as a lifted finger does.
    onTouchEnded();
}

void SpaView::pickUp(Tool t) {
    using namespace eng;
    const Scales k = scales();
    const ToolSpec& spec = kTools[t];
    audio().playEffect("Tap Button.mp3");
    hintBubble_->setTexture(spec.hint);
    hintBubble_->runAction(ScaleTo::create(0.2f, 1.2f * k.sx, k.sy));
    // The last cream's skip button vanishes at once, the others' shrinks over 0.2 s. A tap can't
    // skip the room in either case: tapSkip refuses a button with a running action as well as one
    // whose box has no size.
    if (t == kLastCream) {
        skipButton()->setScale(0.f);
    } else {
        skipButton()->runAction(ScaleTo::create(0.2f, 0.f));
    }
    Sprite* held = tool(t);
    // Must come before the scale is set, as a running pulse would go on overwriting it.
    held->stopAllActions();  // its pulse
    held->setScale(k.s);
    held->setTag(1);
    if (spec.heldZ != kNoZ) held->setZOrder(spec.heldZ);

    switch (t) {
        case kPlucker:
        case kBud:
            toolProbe_->setScale(k.s * 0.8f);
            for (Sprite* arrow : pimpleArrows_) startArrowLoop(arrow);
            break;
        case kNoseMask:
            demoHand_->stopAllActions();
            demoHand_->setScale(k.s);
            demoHand_->runAction(demoHandLoop(kNoseHandTarget, kDemoHandHome));
            break;
        case kLaser:
            // The sound loops, so it ends only when stopped. The id is kept for release, which
            // needs it to stop this one effect.
            laserSoundId_ = audio().playEffect("laser.mp3", true);
            laserLights_[0]->setVisible(true);
            // One light stays on while the other blinks: each round takes 0.7 s, with the light
            // shown for the last 0.2 s.
            laserLights_[1]->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(0.5f), Show::create(), DelayTime::create(0.2f), Hide::create())));
            startArrowLoop(spotArrow_);
            break;
        case kCream:
            startArrowLoop(spotArrow_);
            // The tool on the panel is only hidden while the tube sprite stands in at the finger.
            // It keeps its tag, so heldTool still finds it, and release makes it visible again.
            held->setVisible(false);
            tubeInHand_->setPosition(touchPoint_);
            break;
        case kLastCream:
            creamInHand_->setZOrder(50);
            break;
        case kBubbleMask: {
            toolProbe_->setScale(k.s * 0.8f);
            startArrowLoop(spotArrow_);
            spotArrow_->setRotation(kSpotArrowBubbleRotation);
            // Caps the index at entry 4: with bubbleSpot_ at 2 the arrow points at entry 2, with 5
            // it stays at entry 4 instead of reading further.
            const Vec2 next = kSpotArrowPoints[std::min(bubbleSpot_, 4)];
            spotArrow_->setPosition(designPos(next.x, next.y));
            break;
        }
        case kShower:
        case kTowel:
            demoHand_->setScale(0.f);
            hintBubble_->setVisible(true);
            break;
        case kSteamer:
            // The flag keeps the line from playing again at every later pick-up. It plays as a
            // plain effect, so letting go of the steamer cuts it short through stopAllEffects.
            if (!steamGreeted_) {
                audio().playEffect("WOW STEAM .mp3");
                steamGreeted_ = true;
            }
            demoHand_->setScale(0.f);
            demoHand_->setPosition(designPos(kSteamHandFrom.x, kSteamHandFrom.y));
            hintBubble_->setVisible(true);
            break;
        case kToolCount:
            break;
    }
}

void SpaView::drag(Tool t) {
    const Scales k = scales();
    // Runs again on every move. The menu and setting panel stay away until release or successSteps
    // calls showControls.
    hideControls();

    const DragRule& rule = kDrag[t];
    eng::Sprite* moved = rule.sprite == Dragged::NoseStrip     ? noseStripInHand_
                         : rule.sprite == Dragged::Tube        ? tubeInHand_
                         : rule.sprite == Dragged::CreamInHand ? creamInHand_
                         : rule.sprite == Dragged::TowelInHand ? towelInHand_
                                                               : tool(t);
    // Offsets are in design units and are scaled to the screen: an x offset of 20 with k.sx at 0.5
    // puts the sprite 10 to the right of the finger.
    moved->setPosition(touchPoint_.x + rule.spriteOffset.x * k.sx,
                       touchPoint_.y + rule.spriteOffset.y * k.sy);
    if (rule.z != kNoZ) moved->setZOrder(rule.z);

    // The casts give the branches a common type, since a particle system and a sprite pointer
    // don't convert to each other.
    eng::Node* probe = rule.probe == Probe::ShowerSpray ? static_cast<eng::Node*>(showerSpray_)
                       : rule.probe == Probe::Towel     ? towelProbe_
                       : rule.probe == Probe::Steam     ? static_cast<eng::Node*>(steam_)
                                                        : toolProbe_;
    // With probeRaw the y offset skips the scaling: an offset of 100 with k.sy at 0.5 gives 100
    // instead of 50. The x offset is scaled in both cases.
    probe->setPosition(touchPoint_.x + rule.probeOffset.x * k.sx,
                       touchPoint_.y + rule.probeOffset.y * (rule.probeRaw ? 1.f : k.sy));
    // The spray (until the foam is gone) and the steam emit while they are out at the finger.
    if (rule.probe == Probe::ShowerSpray && foamCleared_ == 0 && !showerSpray_->isActive())
        showerSpray_->start();
    // The isActive test keeps each further move from starting an emitter that already runs.
    if (rule.probe == Probe::Steam && !steam_->isActive()) steam_->start();
    // One probe serves several tools and keeps its last scale, so each tool that needs a certain
    // size must set it: 0.8 for plucker, bud and bubble mask in pickUp, 0.6 for the laser here.
    if (t == kLaser) toolProbe_->setScale(k.s * 0.6f);
    if (t == kTowel) tool(kTowel)->setVisible(false);
    if (t == kSteamer) steam_->setZOrder(rule.z);

    // The step comes last so that sprite and probe already stand at this move's touch point when
    // it runs.
    switch (t) {
        case kPlucker:
            stepPluck();
            break;
        case kBud:
            stepCleanMark();
            break;
        case kNoseMask:
            stepNoseStrip();
            break;
        case kLaser:
            stepLaser();
            break;
        case kCream:
            stepCreamSpot();
            break;
        case kLastCream:
            stepCheekCream();
            break;
        case kBubbleMask:
            stepBubbleFoam();
            break;
        case kShower:
            stepShower();
            break;
        case kTowel:
            stepTowel();
            break;
        case kSteamer:
            stepSteam();
            break;
        case kToolCount:
            break;
    }
}

void SpaView::release(Tool t) {
    using namespace eng;
    const Scales k = scales();
    const ToolSpec& spec = kTools[t];
    showControls();
    hintBubble_->runAction(ScaleTo::create(0.2f, 0.f));
    // The plucker's release brings the skip button back a size larger.
    skipButton()->runAction(ScaleTo::create(0.2f, t == kPlucker ? 1.2f * k.s : k.s));
    Sprite* held = tool(t);
    held->setTag(0);
    const Vec2 home = designPos(spec.home.x, spec.home.y);

    switch (t) {
        case kPlucker:
        case kBud:
            for (Sprite* arrow : pimpleArrows_) {
                arrow->setScale(0.f);
                arrow->stopAllActions();
            }
            held->setPosition(home);
            break;
        case kNoseMask:
            demoHand_->setPosition(designPos(kDemoHandHome.x, kDemoHandHome.y));
            demoHand_->stopAllActions();
            demoHand_->setVisible(false);
            noseStripInHand_->setPosition(kParked);
            held->setPosition(home);
            break;
        case kLaser:
            audio().stopEffect(laserSoundId_);
            spotArrow_->setScale(0.f);
            for (Sprite* light : laserLights_) {
                // The blink loop has to stop before the light is hidden, or its next Show would
                // turn the light on again.
                light->stopAllActions();
                light->setVisible(false);
            }
            held->setPosition(home);
            break;
        case kCream:
            spotArrow_->setScale(0.f);
            tubeInHand_->setPosition(kParked);
            held->setVisible(true);
            break;
        case kLastCream:
            creamInHand_->setPosition(kParked);
            break;
        case kBubbleMask:
            spotArrow_->setScale(0.f);
            held->setPosition(home);
            break;
        case kShower:
            // Opens the sound gate along with silencing the shower. Otherwise soundGate would
            // refuse the next sound until its timer ran out.
            soundBusy_ = 0;
            audio().stopAllEffects();
            audio().stopEffect(showerSoundId_);
            // Replaces the pulse that pickUp stopped, so the tool draws the eye again while it
            // waits.
            held->runAction(pulseForever(1.1f, 1.f));
            // Rinsing runs on a timer of its own, not on touch moves, so it would carry on after
            // the finger has left.
            unschedule(kCheckBubbleKey);
            held->setPosition(home);
            showerSpray_->setPosition(kEffectAway.x, -kEffectAway.y);
            showerSpray_->stopSystem();  // its drops in the air fall on
            break;
        case kTowel:
            audio().stopAllEffects();
            audio().stopEffect(towelSoundId_);
            held->setVisible(true);
            towelInHand_->setPosition(kParked);
            held->runAction(pulseForever(1.1f, 1.f));
            held->setPosition(home);
            break;
        case kSteamer:
            // Lets the eyes blink again. This has to happen here because the blink loops stay
            // paused until something resumes them.
            eyeOpenRight();
            audio().stopAllEffects();
            audio().stopEffect(steamSoundId_);
            demoHand_->setScale(k.s);
            held->setPosition(home);
            held->setScale(k.s);
            steam_->setPosition(designPos(kSteamAway.x, kSteamAway.y));
            steam_->stopSystem();
            break;
        case kToolCount:
            break;
    }
    if (spec.homeZ != kNoZ) held->setZOrder(spec.homeZ);
}

}  // namespace glimmora
