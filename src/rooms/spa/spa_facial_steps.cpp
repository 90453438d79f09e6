// SpaView's facial (mode 1): each held tool's rule at every move, from the three pimples to the
// cheek mask, and the change of panel before the last cream.
#include "app/scaling.h"
#include "fx/sound_action.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "rooms/spa/spa_actions.h"
#include "rooms/spa/spa_view.h"

namespace glimmora {

using namespace spa;

namespace {

// After each group of three the count starts again for the next group.
constexpr int kGroupSize = 3;

}  // namespace

// Works on at most one pimple per call, the first unplucked one the probe meets. The pimple fades
// and its mark appears by timed actions, so the call returns long before the picture is finished.
// The third success brings in the bud, whose stepCleanMark then works on the marks revealed here.
void SpaView::stepPluck() {
    using namespace eng;
    for (int k = 0; k < 3; ++k) {
        // A plucked pimple stays visible for 1.3 seconds while it fades, so visibility alone would
        // let the next moves count it again; plucked_ shuts it out at once.
        if (plucked_[k] || !pimples_[k]->isVisible() || !meets(toolProbe_, pimples_[k])) continue;
        plucked_[k] = true;
        successSteps(kPlucker);
        voice("pimple remove.mp3", 0.1f, 0.2f);
        ++removedCount_;
        // The mark shows after one second, while the pimple is still fading, and stepCleanMark
        // passes over marks that are not yet visible.
        marks_[k]->runAction(Sequence::create(DelayTime::create(1.f), Show::create()));
        pimples_[k]->runAction(
            Sequence::create(DelayTime::create(0.3f), FadeOut::create(1.f), Hide::create()));
        burst(marks_[k]->getPosition(), 0.5f);
        // All three arrows shrink away, but only the finished one is parked, so it stays off the
        // screen whatever scale it is given later.
        for (Sprite* arrow : pimpleArrows_) arrow->setScale(0.f);
        pimpleArrows_[k]->setPosition(kParked);
        touchLock(1.f);
        const Vec2 home = designPos(kTools[kPlucker].home.x, kTools[kPlucker].home.y);
        tool(kPlucker)->runAction(
            Sequence::create(MoveTo::create(0.2f, designPos(kPluckPoints[k].x, kPluckPoints[k].y)),
                             DelayTime::create(0.5f), MoveTo::create(0.f, home)));
        break;  // one pimple per move
    }
    // This test runs on every move, hit or not. Resetting the count to 0 inside keeps the closing
    // voice from repeating and gives stepCleanMark a fresh count, as both steps share
    // removedCount_.
    if (removedCount_ == kGroupSize) {
        eng::Engine::current().audio().playEffect("WOW ALL THE PIMPLES ARE GONE .mp3");
        tool(kPlucker)->setOpacity(200);
        comesIn(kBud, kComesInPulse);
        // The marks lie exactly where the pimples were, so the arrows parked one by one go back to
        // their old places to serve the marks.
        for (int k = 0; k < 3; ++k)
            pimpleArrows_[k]->setPosition(
                designPos(kPimpleArrows[k].pos.x, kPimpleArrows[k].pos.y));
        removedCount_ = 0;
    }
}

// The same pattern as stepPluck, with the mark's own visibility deciding whether it can be rubbed.
// It shares removedCount_ and the arrows with that step, so it relies on both having been reset
// there.
void SpaView::stepCleanMark() {
    using namespace eng;
    for (int k = 0; k < 3; ++k) {
        if (!marks_[k]->isVisible() || !meets(toolProbe_, marks_[k])) continue;
        successSteps(kBud);
        voice("earbud.mp3", 0.55f, 0.6f);
        ++removedCount_;
        marks_[k]->runAction(Sequence::create(DelayTime::create(1.f), Hide::create()));
        burst(marks_[k]->getPosition(), 1.5f);
        for (Sprite* arrow : pimpleArrows_) arrow->setScale(0.f);
        pimpleArrows_[k]->setPosition(kParked);
        touchLock(1.f);
        Sprite* bud = tool(kBud);
        bud->setPosition(designPos(kRubPoints[k].x, kRubPoints[k].y));
        bud->setRotation(270.f);
        // The bud waits 0.5 s, makes two small hops in 1 s, turns upright in 0.2 s, waits 0.5 s
        // and then jumps home, 2.2 s in all. The last move has no duration, so there is no visible
        // flight back.
        bud->runAction(Sequence::create(
            DelayTime::create(0.5f), JumpBy::create(1.f, {1, 1}, 10.f, 2),
            RotateTo::create(0.2f, 0.f), DelayTime::create(0.5f),
            MoveTo::create(0.f, designPos(kTools[kBud].home.x, kTools[kBud].home.y))));
        break;
    }
    if (removedCount_ == kGroupSize) {
        voice("NO MORE MARKS ON MY FACE .mp3", 2.42f, 1.f);
        tool(kBud)->setOpacity(200);
        comesIn(kNoseMask, kComesInPulse);
        removedCount_ = 0;
    }
}

// One touch does the whole step: noseTarget_ gives the box to hit, while the strip seen on the
// nose is a separate sprite that was there all along at opacity 0.
void SpaView::stepNoseStrip() {
    using namespace eng;
    if (!meets(toolProbe_, noseTarget_)) return;
    successSteps(kNoseMask);
    auto apply = SoundAction::create("blackhead stape apply.mp3", 0.39f);
    auto peel = SoundAction::create("blackhead tape release.mp3", 0.34f);
    // The two sounds run as one sequence on the view, a second apart. If either could not be
    // created, neither is played.
    if (apply && peel) runAction(Sequence::create(apply, DelayTime::create(1.f), peel));
    demoHand_->stopAllActions();
    demoHand_->setVisible(false);
    tool(kNoseMask)->setOpacity(200);
    noseStripOnFace_->setOpacity(255);
    burst(noseStripOnFace_->getPosition(), 1.5f);
    // The blackheads can go at once because the strip, at a higher z in the same layer, has just
    // become opaque over them.
    blackheads_->setVisible(false);

    std::vector<std::string> frames;
    // The strip already shows Nose_1, so the animation starts at 2. Five frames of 0.1 s make a
    // peel of half a second.
    for (int n = 2; n <= 6; ++n) frames.push_back("Nose_" + std::to_string(n) + ".png");
    auto peelOff = Animate::create(frames, 0.1f);
    noseAnimation_ = peelOff;
    const Vec2 at = noseStripOnFace_->getPosition();
    // One second on the nose, 0.5 s of peeling and 0.2 s of flight to the right make 1.7 s. The
    // start position is already in screen units, so only the 700 is scaled.
    noseStripOnFace_->runAction(Sequence::create(
        DelayTime::create(1.f), peelOff, MoveTo::create(0.2f, {at.x + 700.f * scales().sx, at.y})));
    voice("USE THE LASER .mp3", 1.49f, 1.2f);
    comesIn(kLaser, kComesInPulse);
    touchLock(3.f);
    noseStripInHand_->setPosition(kParked);
}

// Each move over the spot takes one step off its opacity, and everything after the threshold test
// runs only once the spot is faint enough.
void SpaView::stepLaser() {
    using namespace eng;
    if (!meets(toolProbe_, darkSpot_)) return;
    // Every burn shows the controls; the next move hides them again.
    showControls();
    hintBubble_->runAction(ScaleTo::create(0.2f, 0.f));
    skipButton()->runAction(ScaleTo::create(0.2f, scales().s));
    spotArrow_->setScale(0.f);
    blackpointOpacity_ -= kBurnStep;
    // The counter is a plain int; holding it at 0 keeps a negative value from wrapping round to a
    // nearly opaque byte.
    darkSpot_->setOpacity(static_cast<uint8_t>(std::max(blackpointOpacity_, 0)));
    eng::Engine::current().platform().log("blackpointOpacity blackpointOpacity ==%d",
                                          blackpointOpacity_);
    // Counting from 255, the 18th burn leaves 75 and returns here; the 19th leaves 65 and goes on.
    if (darkSpot_->getOpacity() >= kBurntBelow) return;

    eng::Engine::current().audio().stopEffect(laserSoundId_);
    burst(designPos(kSpotBurst.x, kSpotBurst.y), 0.2f);
    touchLock(1.f);
    // Actions on the second light are stopped before both are hidden, so that none can show it
    // again.
    laserLights_[1]->stopAllActions();
    for (Sprite* light : laserLights_) light->setVisible(false);
    Sprite* laser = tool(kLaser);
    laser->setTag(0);
    laser->setOpacity(200);
    // The laser itself follows the finger, unlike the nose strip or the tube, so the tool has to
    // be set back on the panel here.
    laser->setPosition(designPos(kTools[kLaser].home.x, kTools[kLaser].home.y));
    comesIn(kCream, kComesInPulse);
    voice("APPLY THE CREAM .mp3", 1.41f, 0.2f);
}

void SpaView::stepCreamSpot() {
    using namespace eng;
    if (!meets(toolProbe_, darkSpot_)) return;
    const Scales k = scales();
    successSteps(kCream);
    eng::Engine::current().audio().playEffect("cream put.mp3");
    burst(designPos(kSpotBurst.x, kSpotBurst.y), 0.5f);
    spotArrow_->setScale(0.f);
    creamBlob_->runAction(Sequence::create(ScaleTo::create(0.2f, 2.f * k.s),
                                           DelayTime::create(1.5f), FadeOut::create(1.f)));
    touchLock(1.f);
    darkSpot_->setVisible(false);
    const Vec2 down = designPos(kTubeDown.x, kTubeDown.y);
    tubeInHand_->setPosition(down);
    // The tube in hand rests on the spot for 0.5 s, flies home in 0.2 s and hides. The panel's
    // tube shows at 0.7 s, just as the other arrives, so the two look like one object.
    tubeInHand_->runAction(Sequence::create(
        MoveTo::create(0.f, down), DelayTime::create(0.5f),
        MoveTo::create(0.2f, designPos(kTools[kCream].home.x, kTools[kCream].home.y)),
        Hide::create()));
    // Used up: it fades out for good.
    tool(kCream)->runAction(Sequence::create(DelayTime::create(0.7f), Show::create(),
                                             DelayTime::create(0.3f), FadeTo::create(0.2f, 0)));
    voice("APPLY THE GEL .mp3", 1.49f, 1.f);
    // One second is also when the panel's tube starts to fade (0.7 + 0.3), so the panel changes as
    // the cream disappears.
    scheduleOnce(
        "ToolOutSide", [this](float) { ToolOutSide(); }, 1.f);
    eng::Engine::current().platform().log("Interfnadkflh");
}

void SpaView::ToolOutSide() {
    using namespace eng;
    // The loop covers tools 0 to 4, which is why kSlidOff has five entries in the enum's order.
    // The last cream, number 5, is left out and slides in instead.
    for (int t = kPlucker; t <= kCream; ++t)
        tools_[t]->runAction(MoveTo::create(0.2f, designPos(kSlidOff[t].x, kSlidOff[t].y)));
    tool(kLastCream)
        ->runAction(MoveTo::create(0.2f, designPos(kLastCreamSlotIn.x, kLastCreamSlotIn.y)));
    demoHand_->setZOrder(1000);
    demoHand_->setPosition(designPos(kCheekHandStart.x, kCheekHandStart.y));
    demoHand_->runAction(demoHandLoop(kCheekHandTargets[0], kDemoHandHome, true));
}

void SpaView::stepCheekCream() {
    using namespace eng;
    const Scales k = scales();
    Sprite* left = cheekCreams_[0];
    Sprite* right = cheekCreams_[1];
    Sprite* lastCream = tool(kLastCream);
    // The left cheek first, then the right one.
    if (meets(toolProbe_, left) && !left->isVisible()) {
        showControls();
        eng::Engine::current().audio().playEffect("cream put.mp3");
        burst(left->getPosition(), 0.2f);
        hintBubble_->runAction(ScaleTo::create(0.2f, 0.f));
        skipButton()->runAction(ScaleTo::create(0.2f, k.s));
        // This visibility is also the step's memory: it closes the first branch and opens the
        // second for later moves.
        left->setVisible(true);
        creamInHand_->setPosition(kParked);
        lastCream->setTag(0);
        touchLock(1.f);
        demoHand_->setVisible(false);
        // The loop towards the left cheek must end before the next one starts, or two loops would
        // pull the same hand.
        demoHand_->stopAllActions();
        demoHand_->setPosition(designPos(kCheekHandStart.x, kCheekHandStart.y));
        demoHand_->runAction(demoHandLoop(kCheekHandTargets[1], kDemoHandHome));
    } else if (meets(toolProbe_, right) && left->isVisible()) {
        showControls();
        eng::Engine::current().audio().playEffect("cream put.mp3");
        burst(right->getPosition(), 0.2f);
        hintBubble_->runAction(ScaleTo::create(0.2f, 0.f));
        // From here on the skip button stays away.
        skipButton()->runAction(ScaleTo::create(0.2f, 0.f));
        demoHand_->setVisible(false);
        demoHand_->stopAllActions();
        right->setVisible(true);
        creamInHand_->setPosition(kParked);
        lastCream->setTag(0);
        touchLock(2.f);
    }
    // Passed first on the very move that lays the right cheek's cream, so the finale starts
    // without another touch.
    if (!left->isVisible() || !right->isVisible()) return;

    showControls();
    creamInHand_->setScale(0.f);
    touchLock(3.f);
    lastCream->setTag(0);
    lastCream->setOpacity(200);
    // Three moves of 0.5 s done twice last 3 s. The hands show only at 1.5 s, so the first round
    // passes unseen and the second is the visible massage.
    for (int h = 0; h < 2; ++h) {
        std::vector<FiniteTimeActionPtr> massage;
        for (const Vec2& p : kMassage[h])
            massage.push_back(MoveTo::create(0.5f, designPos(p.x, p.y)));
        // Read before the moves begin, so the slide is measured from the hand's resting place and
        // not from its last massage point.
        const Vec2 start = hands_[h]->getPosition();
        const float away = h == 0 ? -kHandsSlideAway : kHandsSlideAway;
        hands_[h]->runAction(Sequence::create(
            Spawn::create(Sequence::create(DelayTime::create(1.5f), Show::create()),
                          Repeat::create(Sequence::create(massage), 2)),
            MoveTo::create(0.2f, {start.x + away, start.y})));
    }
    for (Sprite* cream : cheekCreams_)
        cream->runAction(Sequence::create(DelayTime::create(1.5f), Hide::create()));
    // The mask starts to fade in at 1.5 s, the moment the creams hide and the hands show, which
    // covers the exchange.
    cheekMask_->runAction(Sequence::create(DelayTime::create(1.5f), FadeTo::create(1.f, 255)));
    // Three seconds is the full length of the massage, so the completion effect starts as the
    // hands slide away.
    scheduleOnce(
        kCompletionParticlesKey, [this](float) { ViewCompleteParticle(); }, 3.f);
}

}  // namespace glimmora
