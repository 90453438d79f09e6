// PimpleView: its values of the room frame, the voice lines, the completion, the spray's
// re-arming, and the small pieces every step uses.
#include "rooms/pimple/pimple_view.h"

#include "app/scaling.h"
#include "fx/particle_setup.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

using namespace pimple;

namespace {

// Holds what the rest of PimpleView leans on: the frame values handed to TreatmentRoom, the voice
// lines, the completion and small helpers. A tool press goes through firstPressVoice, which stores
// the tool's number in currentVoice_ and lets vocal_call play its line. Opacity doubles as state:
// makeAvailable writes it and available reads it back, so changing how a node looks also changes
// whether it can be taken.
const RoomSpec kPimpleRoom{
    .roomId = kPimpleRoomId,
    .analyticsScreen = "Glimmora_PimpleView",
    .background = "spa_I_Pad.png",
    .keyBackAtStart = false,
    .touchAtStart = true,
    .touchOnAfter = 0.f,
    .particleZ = 100,
    .particleGlobal = &tool_particle,
    .panelGlobal = &setting_pimple,
    .rereadCoins = true,
    .coinZ = 0,
    .portrait = &kPimplePortrait,
    .faceZ = 1,
    .faceSqueezeY = kFaceSqueezeY,
    .faceOffset = kFaceOffset,
    .popupZ = 0,
    .popupFont = "Arial",
    .fitPopupText = false,
};

constexpr const char* kEntryLine = "I NEED SOME TREATMENT FOR THE PIMPLE.mp3";
constexpr const char* kThanks = "WOW MY PIMPLE IS GONE THANK YOU FOR THE HELP .mp3";

eng::AudioEngine& audio() {
    return eng::Engine::current().audio();
}

}  // namespace

PimpleView::PimpleView() : TreatmentRoom(kPimpleRoom) {
    // The header's empty braces leave these arrays false and 0, so both are filled here: each
    // spray mark starts ready and both suction marks start at full opacity.
    sprayReady_.fill(true);
    suctionAlpha_.fill(kFullOpacity);
}

void PimpleView::startEntryVoice() {
    // Only the spoken line is delayed; the level sound below starts at once, so the two do not
    // begin together.
    scheduleOnce(
        kEntrySoundKey, [this](float) { EntrySound(); }, kEntrySoundAfter);
    audio().playEffect("level screen.mp3");
}

void PimpleView::EntrySound() {
    audio().playEffect(kEntryLine);
}

void PimpleView::vocal_call() {
    // currentVoice_ is 0 until a first press, and that value returns here without a sound. Tools
    // count from 1, so tool 1 reads kVoices[0].
    if (currentVoice_ < 1 || currentVoice_ > kToolCount) return;
    audio().playEffect(kVoices[currentVoice_ - 1]);
}

void PimpleView::Phase_done() {
    showCompletion({.burstDelay = 1.f,
                    .voice = kThanks,
                    .popupDelay = 1.f,
                    .popupScale = scales().s,
                    .popupSeconds = 0.5f,
                    .showControls = false});
}

void PimpleView::show_Setting() {
    showControls();
}

void PimpleView::spray_True() {
    sprayParticles_->stopSystem();
    sprayParticles_->setVisible(false);
    // Only the first spray target comes back: it can be counted again while it fades.
    sprayReady_[0] = true;
}

void PimpleView::spray_animation() {
    using namespace eng;
    sprayCan_->runAction(Repeat::create(
        Animate::create({"Panel_tool_use3_1.png", "Panel_tool_use3_2.png"}, 0.2f), 3));
}

void PimpleView::dragConvention() {
    skipButton()->setVisible(false);
    hideControls();
}

void PimpleView::commonRelease() {
    skipButton()->setVisible(true);
    showControls();
}

void PimpleView::toolBurst(eng::Vec2 at, float delay) {
    particles()->ResetParticle(false, designPos(at.x, at.y), delay);
}

// d must lie in 1 to kToolCount, as it indexes voicePlayed_[d - 1]. A repeated press returns
// before currentVoice_ is written, so the number stored earlier stays.
void PimpleView::firstPressVoice(int d) {
    if (voicePlayed_[d - 1]) return;
    voicePlayed_[d - 1] = true;
    currentVoice_ = d;
    vocal_call();
}

void PimpleView::makeAvailable(eng::Node* node, bool yes) {
    node->setOpacity(yes ? kFullOpacity : kUnavailable);
}

bool PimpleView::available(const eng::Node* node) {
    // The match is exact, so a node partway through a fade does not count as available. Visibility
    // is not looked at: a hidden node at full opacity still passes.
    return node->getOpacity() == kFullOpacity;
}

// The offset is in design units and is scaled per axis before it is added to the touch. With sx 2
// and sy 1.5, a touch at (100, 100) and an offset of (10, 20) give (120, 130).
eng::Vec2 PimpleView::finger(eng::Vec2 offset) const {
    const Scales k = scales();
    return {touchPoint_.x + offset.x * k.sx, touchPoint_.y + offset.y * k.sy};
}

bool PimpleView::inspectFields(eng::FieldInspector& out) const {
    // The frame's own fields, such as tapToMove and keptByTap, are written ahead of this room's.
    TreatmentRoom::inspectFields(out);
    out.field("selectedTool", selectedTool_);
    out.field("lensHeld", lensHeld_);
    out.field("suctionAlpha", std::vector<int>(suctionAlpha_.begin(), suctionAlpha_.end()));
    out.field("suctionDone", suctionDone_);
    out.field("sprayDone", sprayDone_);
    out.field("germsDone", germsDone_);
    out.field("sprayReady", std::vector<bool>(sprayReady_.begin(), sprayReady_.end()));
    out.field("voicePlayed", std::vector<bool>(voicePlayed_.begin(), voicePlayed_.end()));
    out.field("currentVoice", currentVoice_);
    out.field("pipeSoundOn", pipeSoundOn_);
    out.field("pipeSoundId", static_cast<int>(pipeSoundId_));
    out.field("facePoint", std::vector<float>{facePoint_.x, facePoint_.y});
    out.field("trayPoint", std::vector<float>{trayPoint_.x, trayPoint_.y});
    return true;
}

}  // namespace glimmora
