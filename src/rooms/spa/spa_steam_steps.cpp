// SpaView's bubble and steam treatment (mode 2): the foam laid spot by spot, the rinse frame by
// frame while the shower is over the face, the drops wiped one per move, the steam counted.
#include <algorithm>

#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "rooms/spa/spa_actions.h"
#include "rooms/spa/spa_view.h"

namespace glimmora {

using namespace spa;

namespace {

// Keeps a counter that runs below zero from wrapping: without the clamp, -1 would become 255 and
// the foam would be solid again.
uint8_t opacityOf(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

constexpr int kSpots = 5;
constexpr float kShowerPulse = 1.1f;
// Above everything else in the room, including held tools at about 1000 and the towel's probe at
// 3000.
constexpr int kDemoHandZ = 10000;

// How a laid bubble swells: first to `laid`, then for ever up to `swell` and back. The last
// one, a big patch on the chin, swells less.
struct BubbleSwell {
    float laid, swell;
};
constexpr BubbleSwell kSwell{1.5f, 1.7f};
constexpr BubbleSwell kLastSwell{1.1f, 1.2f};

}  // namespace

// Finds the one spot that may take foam on this move and leaves the work to layBubble. For spots
// after the first, the ready test stays true once they are done; what prevents a second bubble is
// that layBubble parks the marker.
void SpaView::stepBubbleFoam() {
    for (int k = 0; k < kSpots; ++k) {
        // In order: a spot takes foam only once the one before it has its bubble.
        const bool ready =
            k == 0 ? !faceBubbles_[0]->isVisible() : faceBubbles_[k - 1]->isVisible();
        if (ready && meets(toolProbe_, markers_[k])) {
            layBubble(k);
            // Laying bubble k makes spot k + 1 ready at once, so without this return a probe
            // touching both markers would lay two bubbles in one move.
            return;
        }
    }
}

void SpaView::layBubble(int k) {
    using namespace eng;
    const Scales sc = scales();
    successSteps(kBubbleMask);
    if (k == 0) eyeCloseLeft();
    // Holds the number of spots done, which is also the index of the next one: after spot 0 it is
    // 1.
    bubbleSpot_ = k + 1;
    spotArrow_->setScale(0.f);
    markers_[k]->setPosition(kParked);

    Sprite* bubble = faceBubbles_[k];
    const BubbleSwell swell = k == kSpots - 1 ? kLastSwell : kSwell;
    bubble->setVisible(true);
    bubble->runAction(ScaleTo::create(0.2f, sc.s * swell.laid));
    // Both actions scale the same bubble, but the loop first waits a second while the growth takes
    // only 0.2 s, so they do not collide. The wait is part of the loop, so the bubble also rests
    // between swells.
    bubble->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1.f), ScaleTo::create(0.8f, sc.s * swell.swell),
                         ScaleTo::create(0.8f, sc.s * swell.laid))));
    burst(bubble->getPosition(), 0.1f);
    touchLock(k == 0 ? 1.f : 2.f);

    Sprite* mask = tool(kBubbleMask);
    mask->setTag(0);
    // The mask stands at the press point for one second and then jumps home. The changed texture
    // is handed to chngTextureTube after the same second.
    mask->runAction(Sequence::create(
        MoveTo::create(0.f, designPos(kPressPoints[k].x, kPressPoints[k].y)),
        DelayTime::create(1.f),
        MoveTo::create(0.f, designPos(kTools[kBubbleMask].home.x, kTools[kBubbleMask].home.y))));
    mask->setTexture("Spa_Bubble_Mask_1.png");
    mask->runAction(Sequence::create(RotateTo::create(0.2f, 10.f), RotateTo::create(0.2f, 0.f)));
    scheduleOnce(
        "chngTextureTube", [this](float) { chngTextureTube(); }, 1.f);
    // From here on only the fifth spot counts: the mask is dimmed and the shower takes over.
    if (k < kSpots - 1) return;

    mask->setOpacity(200);
    mask->setZOrder(10);
    comesIn(kShower, kShowerPulse);
    // The hand is hidden at once and gets its size back after two seconds, while the loop started
    // below already moves it from the shower to the face.
    demoHand_->runAction(
        Sequence::create(Hide::create(), DelayTime::create(2.f), ScaleTo::create(0.f, sc.s)));
    demoHand_->setZOrder(kDemoHandZ);
    demoHand_->setPosition(designPos(kShowerHandFrom.x, kShowerHandFrom.y));
    demoHand_->runAction(demoHandLoop(kShowerHandTo, kShowerHandFrom));
}

// Only switches the rinse on and off; checkBubble does the fading, once a frame. Leaving the box
// pauses the foam at its present opacity, and coming back carries on from there.
void SpaView::stepShower() {
    const Scales k = scales();
    const Vec2 at = tool(kShower)->getPosition();
    // Over the face the rinse runs every frame, also while the finger stands still.
    if (at.x > kRinseMinX * k.sx && at.x < kRinseMaxX * k.sx && at.y > kRinseMinY * k.sy &&
        at.y < kRinseMaxY) {
        schedule(kCheckBubbleKey, [this](float) { checkBubble(); });
    } else {
        unschedule(kCheckBubbleKey);
    }
    // Outside the if, so the shower is heard wherever it is held, not only over the face.
    soundGate("shower.mp3", kShowerGate, showerSoundId_);
}

// One frame of rinsing: the bubbles and the dirt share a single counter, so they fade together.
// stepShower schedules it and rinseDone takes it off again.
void SpaView::checkBubble() {
    --foamOpacity_;
    soundGate("shower.mp3", kShowerGate, showerSoundId_);
    eng::Engine::current().platform().log("Bubble Opacity is ;; %d", foamOpacity_);
    for (int k = 0; k < kSpots; ++k) {
        faceBubbles_[k]->setOpacity(opacityOf(foamOpacity_));
        dirt_->setOpacity(opacityOf(foamOpacity_));
        // The first bubble to fall below the limit calls rinseDone, which sets foamCleared_. The
        // other four reach this test in the same frame with the same opacity, and without the flag
        // each would finish the rinse again.
        if (faceBubbles_[k]->getOpacity() < kFoamGoneBelow && foamCleared_ == 0) {
            faceBubbles_[k]->setVisible(false);
            rinseDone();
        }
    }
}

// Hands over from shower to towel: silences and puts away the shower, sets the drops running and
// turns the demo hand to the next tool. It is called from within checkBubble's loop, which still
// runs to its end afterwards.
void SpaView::rinseDone() {
    using namespace eng;
    const Scales k = scales();
    hintBubble_->runAction(ScaleTo::create(0.2f, 0.f));
    skipButton()->runAction(ScaleTo::create(0.2f, k.s));
    eng::Engine::current().audio().stopAllEffects();
    eng::Engine::current().audio().stopEffect(showerSoundId_);
    foamCleared_ = 1;
    burst(designPos(384, 512), 0.1f);

    Sprite* shower = tool(kShower);
    shower->stopAllActions();
    shower->setOpacity(200);
    shower->setTag(0);
    shower->setPosition(designPos(kTools[kShower].home.x, kTools[kShower].home.y));
    shower->setZOrder(10);
    showerSpray_->setPosition(kEffectAway.x, -kEffectAway.y);
    showerSpray_->setScale(0.f);
    showerSpray_->stopSystem();
    touchLock(2.f);
    comesIn(kTowel, kComesInPulse);

    // The foam left on the face keeps running down in drops.
    for (int i = 0; i < 8; ++i) {
        Sprite* drop = drops_[i];
        const Vec2 at = drop->getPosition();
        // The lag grows from 0.1 to 0.8 s and is used twice in each round, so the first drop
        // repeats after about 1.2 s and the last after 2.6 s, and they do not fall in step.
        const float lag = 0.1f * static_cast<float>(i + 1);
        drop->setVisible(true);
        // The drop slides down 30 units, vanishes, returns to its start unseen and appears again.
        // The start is taken before the loop begins, so the drop does not creep down the face.
        drop->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(1.f, {at.x, at.y - 30.f * k.sy}), FadeOut::create(0.001f),
            DelayTime::create(lag), MoveTo::create(lag, at), FadeIn::create(0.001f))));
    }

    // Ends the loop that pointed at the shower before the one for the towel begins.
    demoHand_->stopAllActions();
    demoHand_->setPosition(designPos(kTowelHandFrom.x, kTowelHandFrom.y));
    demoHand_->runAction(Sequence::create(DelayTime::create(1.5f), ScaleTo::create(0.f, k.s)));
    demoHand_->setZOrder(kDemoHandZ);
    demoHand_->runAction(demoHandLoop(kTowelHandTo, kTowelHandFrom));
    showControls();
    // Stops the fading even if the finger still holds the shower over the face.
    unschedule(kCheckBubbleKey);
}

// Two sprites take part: the position of the towel in hand decides whether rubbing is heard, while
// the box of towelProbe_ decides which drop is wiped.
void SpaView::stepTowel() {
    using namespace eng;
    const Scales k = scales();
    const Vec2 at = towelInHand_->getPosition();
    if (at.x > kRubMinX * k.sx && at.x < kRubMaxX * k.sx && at.y > kRubMinY * k.sy &&
        at.y < kRubMaxY * k.sy)
        soundGate("towel RUB.mp3", kTowelGate, towelSoundId_);
    for (Sprite* drop : drops_) {
        // The visibility test keeps a wiped drop from being counted twice. The drops are still
        // moving, so each is tested where it is at this moment.
        if (drop->isVisible() && meets(drop, towelProbe_)) {
            drop->stopAllActions();
            drop->setVisible(false);
            ++wipedDrops_;
            break;  // one drop per move
        }
    }
    // With one drop per move, the eight drops take at least eight moves before the steamer comes
    // in.
    if (wipedDrops_ != static_cast<int>(drops_.size())) return;

    hintBubble_->runAction(ScaleTo::create(0.2f, 0.f));
    skipButton()->runAction(ScaleTo::create(0.2f, k.s));
    showControls();
    eng::Engine::current().audio().stopEffect(towelSoundId_);
    eyeOpenRight();
    burst(designPos(384, 512), 0.1f);
    touchLock(1.5f);
    Sprite* towel = tool(kTowel);
    // The towel on the panel and the one in hand are separate sprites, so the first is shown again
    // and the second parked.
    towel->setVisible(true);
    towel->stopAllActions();
    towel->setPosition(designPos(kTools[kTowel].home.x, kTools[kTowel].home.y));
    towel->setTag(0);
    towel->setOpacity(200);
    towelInHand_->setPosition(kParked);
    comesIn(kSteamer, kComesInPulse);
    demoHand_->stopAllActions();
    demoHand_->setZOrder(kDemoHandZ);
    demoHand_->runAction(Sequence::create(DelayTime::create(1.f), ScaleTo::create(0.f, k.s)));
    demoHand_->setPosition(designPos(kSteamHandFrom.x, kSteamHandFrom.y));
    demoHand_->runAction(demoHandLoop(kSteamHandTo, kSteamHandFrom));
}

// Progress is counted in moves, not in seconds: a steamer held still over the face adds nothing.
// The sound and the closed eye come with every move, wherever the steamer is.
void SpaView::stepSteam() {
    using namespace eng;
    const Scales k = scales();
    eyeCloseLeft();
    soundGate("steam machine.mp3", kSteamGate, steamSoundId_);
    const Vec2 at = tool(kSteamer)->getPosition();
    // The steamer's own position counts. At scale 1 its home, (693, 169), fails both the x and the
    // y limit, so moves near the panel are not counted.
    if (at.x < kSteamMaxX && at.y > kSteamMinY && at.y < kSteamMaxY * k.sy &&
        at.x > kSteamMinX * k.sx) {
        ++SteamCounter_;
        eng::Engine::current().platform().log("SteamCounter SteamCounter == %d", SteamCounter_);
    }
    // Moves outside the box neither add to the count nor reset it, so the hundred may be gathered
    // over several holds.
    if (SteamCounter_ != kSteamMovesNeeded) return;

    showControls();
    eyeOpenRight();
    eng::Engine::current().audio().stopAllEffects();
    eng::Engine::current().audio().stopEffect(steamSoundId_);
    // No tool follows, so the demo hand is put away for good instead of being given another loop.
    demoHand_->setVisible(false);
    demoHand_->setPosition(kParked);
    demoHand_->setScale(0.f);
    touchLock(1.f);
    Sprite* steamer = tool(kSteamer);
    steamer->setOpacity(200);
    steamer->setPosition(designPos(kTools[kSteamer].home.x, kTools[kSteamer].home.y));
    steamer->setTag(0);
    steam_->setPosition(designPos(kSteamAway.x, kSteamAway.y));
    steam_->stopSystem();
    hintBubble_->runAction(ScaleTo::create(0.2f, 0.f));
    skipButton()->runAction(ScaleTo::create(0.2f, k.s));
    // The same key and the same ending as in stepCheekCream, so both treatments finish through
    // ViewCompleteParticle. Here two seconds are enough, as no massage has to play first.
    scheduleOnce(
        kCompletionParticlesKey, [this](float) { ViewCompleteParticle(); }, 2.f);
}

}  // namespace glimmora
