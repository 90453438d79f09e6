// PimpleView's five tools: what each does while it moves over its marks, what finishes its
// step and brings the next tool, and how it is put back.
#include <algorithm>

#include "app/scaling.h"
#include "fx/sound_action.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "rooms/pimple/pimple_view.h"

namespace glimmora {

using namespace pimple;
using namespace eng;

namespace {

// Carries the treatment through its five tools in order: ointment, suction pipe, spray, laser and
// germ picker. For the held tools, a move method sets the sprite and its hit box by the finger,
// tests the box against that step's marks and, once the step is complete, brings in the next tool;
// the matching release method puts the tool back. The laser is a single tap that starts a timed
// chain. Progress lives in members such as suctionDone_, sprayDone_ and germsDone_, which the
// release methods leave alone, so a step can be finished over several holds.
AudioEngine& audio() {
    return Engine::current().audio();
}

// Visibility plays no part: the germs' marks are hidden from the start and are still hit. A mark
// is taken out of play by parking it far away.
bool meets(const Node* a, const Node* b) {
    return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

Vec2 designed(Vec2 p) {
    return designPos(p.x, p.y);
}

void hideHint(Node* hint) {
    // The actions must go first, or a hint that is still growing would set its scale again after
    // this.
    hint->stopAllActions();
    hint->setScale(0.f);
}

// The room plays the clip as a step of its own actions, after a delay.
void soundAfter(Node& room, float delay, const char* file, float seconds) {
    // Without a sound action the delay is not queued either, so a missing clip leaves the room's
    // actions as they were.
    if (auto sound = SoundAction::create(file, seconds))
        room.runAction(Sequence::create(DelayTime::create(delay), sound));
}

// With makeAvailable the opacity is set before the node shows, so it is never visible while still
// marked as unavailable. Without it the opacity stays as it is, which suits a used tool that only
// returns to the tray.
void appearAfter(Node* node, float delay, bool makeAvailable) {
    std::vector<FiniteTimeActionPtr> steps{DelayTime::create(delay)};
    if (makeAvailable)
        steps.push_back(CallFuncN::create([](Node* n) { n->setOpacity(kFullOpacity); }));
    steps.push_back(Show::create());
    node->runAction(Sequence::create(steps));
}

void hideAfter(Node* node, float delay) {
    node->runAction(Sequence::create(DelayTime::create(delay), Hide::create()));
}

}  // namespace

// ---- step 1: ointment ----

void PimpleView::moveOintment() {
    dragConvention();
    tool(kOintment)->setVisible(false);
    creamTube_->setVisible(true);
    creamTube_->setRotation(kCreamTubeRotation);
    creamTube_->setPosition(touchPoint_.x + kCreamTubeRaw.x, touchPoint_.y + kCreamTubeRaw.y);
    creamBox_->setPosition(finger(kCreamBox));
    const bool onMark = std::any_of(std::begin(kOintmentMarks), std::end(kOintmentMarks),
                                    [&](int m) { return meets(creamBox_, mark(m)); });
    if (!onMark) return;

    // Touching either mark completes the whole step. From here on nothing follows the finger: both
    // marks are treated by the timed actions below.
    tool(kOintment)->stopAllActions();
    arrows_[kOintmentArrow]->stopAllActions();
    arrows_[kOintmentArrow]->setPosition(kParked);
    soundAfter(*this, 0.5f, "cream put.mp3", kCreamPutSeconds);
    soundAfter(*this, 2.f, "cream put.mp3", kCreamPutSeconds);
    hideHint(hint(kOintment));
    selectedTool_ = kNoTool;

    // The tube dabs cream on mark 1, then on mark 2, and goes back to the tray.
    const float s = scales().s;
    creamTube_->setPosition(designed(kCreamTubeDab));
    // Blob 1 grows from 0.2 to 0.7 s, stays until 3.7 s and is gone at 4.2 s. Blob 2 grows from
    // 2.0 to 2.5 s, stays until 4.0 s and is gone at 4.5 s. The second clip starts at 2 s,
    // together with blob 2.
    creamBlobs_[0]->runAction(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.5f, s),
                                               DelayTime::create(3.f), FadeOut::create(0.5f)));
    creamTube_->runAction(
        Sequence::create(DelayTime::create(1.f), MoveTo::create(0.3f, designed(kCreamTubeAside))));
    creamBlobs_[1]->runAction(Sequence::create(DelayTime::create(2.f), ScaleTo::create(0.5f, s),
                                               DelayTime::create(1.5f), FadeOut::create(0.5f)));
    // The tube goes at the same moment as its icon returns, so the ointment seems to move back to
    // the tray.
    hideAfter(creamTube_, 3.f);
    appearAfter(tool(kOintment), 3.f, false);
    // The marks fade from 3.2 to 3.7 s, while both blobs are still fully opaque, so they disappear
    // under the cream.
    for (int m : kOintmentMarks)
        mark(m)->runAction(Sequence::create(DelayTime::create(3.2f), FadeOut::create(0.5f)));

    // Touch, the pipe's icon, its shadow, the burst, the settings and the skip button all use this
    // one delay; change the constant, not a single call, to keep them together.
    TouchActiveDelay(kOintmentPause);
    appearAfter(tool(kSuction), kOintmentPause, true);
    hideAfter(shadow(kSuction), kOintmentPause);
    // Takes effect at once, although the icon returns only at 3 s; that return leaves the opacity
    // alone, so the ointment stays used.
    makeAvailable(tool(kOintment), false);
    toolBurst(kMarks[kOintmentMarks[0] - 1], kOintmentPause);
    scheduleOnce(
        "show_Setting", [this](float) { show_Setting(); }, kOintmentPause);
    appearAfter(skipButton(), kOintmentPause, false);
}

// For a tube let go before it met a mark: icon and arrow come back and the step can be tried again
// from the start.
void PimpleView::releaseOintment() {
    commonRelease();
    arrows_[kOintmentArrow]->setVisible(true);
    hideHint(hint(kOintment));
    selectedTool_ = kNoTool;
    tool(kOintment)->setVisible(true);
    creamTube_->setVisible(false);
}

// ---- step 2: suction pipe ----

void PimpleView::moveSuction() {
    dragConvention();
    tool(kSuction)->setVisible(false);
    suctionHead_->setVisible(true);
    suctionParticles_->setVisible(true);
    for (Arrow a : kSuctionArrows) arrows_[a]->setVisible(true);
    // This method runs again and again during one hold, so the flag keeps the looping sound from
    // being started twice. The id is kept for releaseSuction, which has to stop that very sound.
    if (!pipeSoundOn_) {
        pipeSoundId_ = audio().playEffect("New_sound_Pipe.mp3", true);
        pipeSoundOn_ = true;
    }
    // Near the top of the skin (and at the very left edge) the pipe stays where it was, and
    // keeps sucking there.
    if (touchPoint_.x != 0.f && touchPoint_.y < kSuctionTopY * scales().sy) {
        suctionHead_->setPosition(finger(kSuctionHead));
        suctionParticles_->setPosition(finger(kSuctionParticles));
        suctionBox_->setPosition(finger(kSuctionBox));
    }
    // Mark 3 first: mark 4 only while the box misses mark 3.
    if (meets(suctionBox_, mark(kSuctionMarks[0]))) {
        suck(0);
    } else if (meets(suctionBox_, mark(kSuctionMarks[1]))) {
        suck(1);
    }
    // The pipe is still in the hand here. Setting the count back to 0 keeps the next evaluation
    // from bringing in the spray and its burst a second time.
    if (suctionDone_ == 2) {
        tool(kSuction)->stopAllActions();
        shadow(kSpray)->setVisible(false);
        tool(kSpray)->setVisible(true);
        makeAvailable(tool(kSpray), true);
        makeAvailable(tool(kSuction), false);
        toolBurst(kSuctionBurst, 0.f);
        suctionDone_ = 0;
    }
}

void PimpleView::suck(int which) {
    Sprite* target = mark(kSuctionMarks[which]);
    Sprite* arrow = arrows_[kSuctionArrows[which]];
    arrow->stopAllActions();
    arrow->setVisible(false);
    // Each evaluation takes one off: five per move event, gone on the 51st event over it.
    target->setOpacity(static_cast<uint8_t>(std::max(0, suctionAlpha_[which])));
    // Lowered after use, so the opacity just shown is one above the counter. Each mark has its own
    // counter and keeps it when the pipe is let go, so a half-sucked mark goes on from where it
    // was.
    --suctionAlpha_[which];
    if (target->getOpacity() > kSuckedAtOrBelow) return;
    target->setScale(0.f);
    // Parking is what takes the mark out of reach and lets it count only once; its endless pulse
    // is not stopped here and can set the scale again.
    target->setPosition(kParked);
    ++suctionDone_;
    arrow->stopAllActions();
    arrow->setPosition(kParked);
}

void PimpleView::releaseSuction() {
    commonRelease();
    // The id means something only while the flag is set, hence the test before stopping.
    if (pipeSoundOn_) audio().stopEffect(pipeSoundId_);
    pipeSoundOn_ = false;
    hideHint(hint(kSuction));
    selectedTool_ = kNoTool;
    tool(kSuction)->setVisible(true);
    suctionHead_->setVisible(false);
    suctionParticles_->setVisible(false);
    suctionParticles_->setPosition(kSuctionParticlesAway);
    suctionParticles_->stopSystem();
    for (Arrow a : kSuctionArrows) arrows_[a]->setVisible(false);
}

// ---- step 3: antiseptic spray ----

void PimpleView::moveSpray() {
    dragConvention();
    for (Arrow a : kSprayArrows) arrows_[a]->setVisible(true);
    tool(kSpray)->setVisible(false);
    sprayCan_->setVisible(true);
    sprayCan_->setPosition(touchPoint_.x + kSprayCanRaw.x, touchPoint_.y + kSprayCanRaw.y);
    sprayParticles_->setPosition(finger(kSprayParticles));
    // Grouped particles move along with their emitter, so the mist stays at the can while it is
    // dragged.
    sprayParticles_->setPositionType(ParticleSystem::PositionType::Grouped);
    sprayBox_->setPosition(touchPoint_.x + kSprayBoxRaw.x, touchPoint_.y + kSprayBoxRaw.y);
    // At most one mark is sprayed per evaluation; where the box covers several, the order 5, 6, 7
    // decides.
    for (int i = 0; i < 3; ++i) {
        if (meets(sprayBox_, mark(kSprayMarks[i]))) {
            spray(i);
            break;
        }
    }
    // Unlike suctionDone_, this count is not set back, so the block runs again on later moves with
    // the can. Anything added here must bear repeating.
    if (sprayDone_ == kSprayHitsNeeded) {
        tool(kSpray)->stopAllActions();
        shadow(kLaser)->setVisible(false);
        tool(kLaser)->setVisible(true);
        // The laser's icon is only a picture; taps are tested against laserTarget_, so that is the
        // node to make available.
        makeAvailable(laserTarget_, true);
        makeAvailable(tool(kSpray), false);
    }
}

void PimpleView::spray(int which) {
    const int m = kSprayMarks[which];
    // Sound, mist, burst and count belong to the first evaluation over a ready mark. Clearing the
    // flag keeps the evaluations that follow, while the can rests there, from counting as new
    // hits.
    if (sprayReady_[which]) {
        arrows_[kSprayArrows[which]]->setPosition(kParked);
        audio().playEffect("spray.mp3");
        sprayParticles_->resetSystem();
        sprayParticles_->setVisible(true);
        sprayReady_[which] = false;
        spray_animation();
        scheduleOnce(
            "spray_True", [this](float) { spray_True(); }, kSprayRearm);
        toolBurst(kMarks[m - 1], kSprayRearm);
        ++sprayDone_;
    }
    // Every evaluation over the mark starts its fade again; the first one to end parks it.
    mark(m)->runAction(
        Sequence::create(DelayTime::create(1.f), FadeOut::create(0.5f), Place::create(kParked)));
}

void PimpleView::releaseSpray() {
    commonRelease();
    for (Arrow a : kSprayArrows) arrows_[a]->setVisible(false);
    hideHint(hint(kSpray));
    selectedTool_ = kNoTool;
    tool(kSpray)->setVisible(true);
    sprayCan_->setVisible(false);
    // Stops new mist and then moves the emitter away, so that nothing is left hanging where the
    // can was.
    sprayParticles_->stopSystem();
    sprayParticles_->setPosition(kParked);
}

// ---- step 4: laser (a tap on its target, never held) ----

void PimpleView::tapLaser() {
    firstPressVoice(kLaser);
    soundAfter(*this, 0.3f, "laser light.mp3", kLaserLightSeconds);
    audio().playEffect(kTap);
    tool(kLaser)->stopAllActions();
    laserDevice_->setVisible(true);
    laserDevice_->setPosition(designed(kLaserDeviceIn));
    // The beam brightens from 0.3 to 0.8 s, holds until 1.7 s and is dark at 2.2 s, which is
    // exactly when the device starts to slide out. The marks fade from 2.0 to 2.5 s, under the
    // last of the light.
    laserBeam_->runAction(Sequence::create(DelayTime::create(0.3f), FadeTo::create(0.5f, 255),
                                           DelayTime::create(0.9f), FadeTo::create(0.5f, 0)));
    laserDevice_->runAction(
        Sequence::create(DelayTime::create(2.2f), MoveTo::create(0.5f, designed(kLaserDeviceOut))));
    for (int m : kLaserMarks)
        mark(m)->runAction(Sequence::create(DelayTime::create(2.f), FadeOut::create(0.5f)));
    // Done at once, not when the picker arrives at 2 s, so the target does not count as available
    // while this chain is running.
    makeAvailable(laserTarget_, false);
    appearAfter(tool(kPicker), kLaserNextTool, true);
    hideAfter(shadow(kPicker), kLaserNextTool);
    toolBurst(kCentre, kLaserNextTool);
}

// ---- step 5: germ picker ----

void PimpleView::movePicker() {
    dragConvention();
    tool(kPicker)->setVisible(false);
    // Both halves get the same position so that they move as one tool around the germ between
    // them.
    for (Sprite* half : {pickerBack_, pickerFront_}) {
        half->setVisible(true);
        half->setPosition(finger(kPickerHalves));
    }
    germBox_->setPosition(finger(kGermBox));
    // One germ per evaluation: pickGerm ends the hold, so the loop must not go on to a second mark
    // under the same box.
    for (int g = 0; g < kGermCount; ++g) {
        if (meets(germBox_, mark(kGermMarks[g]))) {
            pickGerm(g);
            break;
        }
    }
}

void PimpleView::pickGerm(int g) {
    const int m = kGermMarks[g];
    showControls();
    Sprite* arrow = arrows_[kGermArrows[g]];
    arrow->stopAllActions();
    arrow->setPosition(kParked);
    audio().playEffect("germs pick.mp3");
    toolBurst(kMarks[m - 1], 0.f);
    // Ends the hold in the middle of the drag; each germ needs the picker to be taken up anew.
    selectedTool_ = kNoTool;
    // The mark is the target and the germ the picture, so both have to go. With the mark parked,
    // the same germ cannot be counted again.
    mark(m)->setPosition(kParked);
    germs_[g]->setPosition(kParked);
    pickedGerms_[g]->setVisible(true);
    for (Sprite* half : {pickerBack_, pickerFront_})
        half->runAction(MoveTo::create(0.5f, designed(kPickerAway)));
    tool(kPicker)->setVisible(true);
    // The pause of 1 s outlasts the 0.5 s glide of the two halves, which would otherwise pull
    // against the position movePicker gives them at the next hold.
    TouchActiveDelay(kGermPause);
    hideHint(hint(kPicker));
    ++germsDone_;
    // The first two germs stop here and leave the picker available; the third goes on to retire it
    // and schedule the completion.
    if (germsDone_ < kGermCount) return;

    showControls();
    tool(kPicker)->stopAllActions();
    makeAvailable(tool(kPicker), false);
    hideHint(hint(kPicker));
    scheduleOnce(
        "Phase_done", [this](float) { Phase_done(); }, kPhaseDoneAfter);
}

// The caught germs are children of the back half and are not hidden one by one, so they show again
// with the picker at the next hold.
void PimpleView::releasePicker() {
    commonRelease();
    hideHint(hint(kPicker));
    selectedTool_ = kNoTool;
    tool(kPicker)->setVisible(true);
    for (Arrow a : kGermArrows) arrows_[a]->setVisible(false);
    pickerBack_->setVisible(false);
    pickerFront_->setVisible(false);
}

}  // namespace glimmora
