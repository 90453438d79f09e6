// SpaView: its values of the room frame, the opening line, and the small pieces every step
// uses (touch lock, bursts, voice lines, the sound gate, a tool coming in, the eyes).
#include "rooms/spa/spa_view.h"

#include "app/scaling.h"
#include "fx/particle_setup.h"
#include "fx/sound_action.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"
#include "rooms/spa/spa_actions.h"

namespace glimmora {

namespace {

// Gives the shared treatment room the spa's settings and supplies the small helpers that its steps
// build on. The base class sets the room up from kSpaRoom and asks startEntryVoice for the opening
// line on the way. Two helpers work through timers: touchLock turns touch off until touchOn runs,
// and soundGate holds soundBusy_ at 1 until soundReset. successSteps ends a hold by clearing the
// tag that heldTool looks for.
const RoomSpec kSpaRoom{
    .roomId = kSpaRoomId,
    .analyticsScreen = "Glimmora_SpaView",
    .background = "spa_I_Pad.png",
    .keyBackAtStart = true,
    .touchAtStart = true,
    .touchOnAfter = 0.f,
    .particleZ = 1000,
    .particleGlobal = nullptr,
    .panelGlobal = &setting_spa,
    .rereadCoins = false,
    .coinZ = 0,
    .portrait = &kSpaPortrait,
    .faceZ = 0,
    .faceSqueezeY = 0.85f,
    .faceOffset = {0, 0},
    .popupZ = 100,
    .popupFont = "Arial",
    .fitPopupText = true,
};

// With no popupDelay, showCompletion starts growing the popup at once. With showControls false it
// leaves the menu and setting panel as they are.
const CompletionStyle kSpaCompletion{
    .burstDelay = 0.2f,
    .voice = nullptr,
    .popupDelay = 0.f,
    .popupScale = 1.f,
    .popupSeconds = 0.3f,
    .showControls = false,
};

// The opening lines, one picked at random; each plays for its clip's length.
struct EntryLine {
    const char* file;
    float seconds;
};
constexpr EntryLine kEntryLines[] = {
    {"IT;S TIME FOR SPA.mp3", 1.95f},
    {"IT;S A SPA TIME .mp3", 1.69f},
    {"I NEED A SPA TREATMENT CAN YOU HELP ME .mp3", 3.54f},
};
constexpr float kEntryLineAfter = 1.f;

constexpr const char* kTouchOnKey = "touchOn";
constexpr const char* kSoundResetKey = "soundReset";

}  // namespace

SpaView::SpaView() : TreatmentRoom(kSpaRoom) {}

void SpaView::startEntryVoice() {
    // The upper bound is the last index: three lines give 3 - 1 = 2.
    const int pick =
        eng::Engine::current().random().uniformInt(0, static_cast<int>(std::size(kEntryLines)) - 1);
    voice(kEntryLines[pick].file, kEntryLines[pick].seconds, kEntryLineAfter);
}

void SpaView::touchOn() {
    TouchOn();
}

// The unlock is a timer of this layer. Leaving by menu or back key unschedules it, so touch can't
// come back on during the fade.
void SpaView::touchLock(float seconds) {
    TouchOff();
    scheduleOnce(
        kTouchOnKey, [this](float) { touchOn(); }, seconds);
}

void SpaView::soundReset() {
    soundBusy_ = 0;
}

// The id is written only when a sound starts. A refused call leaves the earlier id in place, which
// release needs to stop the sound that is still playing.
void SpaView::soundGate(const char* file, float gateSeconds, unsigned& id) {
    if (soundBusy_ != 0) return;
    soundBusy_ = 1;
    id = eng::Engine::current().audio().playEffect(file);
    scheduleOnce(
        kSoundResetKey, [this](float) { soundReset(); }, gateSeconds);
}

// Acts on both eyes, as eyeOpenRight does: the lash and closed-eye loops are paused together and
// so stay in step when resumed.
void SpaView::eyeCloseLeft() {
    freezeEyesClosed();
}

void SpaView::eyeOpenRight() {
    thawEyes();
}

void SpaView::chngTextureTube() {
    tool(spa::kBubbleMask)->setTexture("Spa_Bubble_Mask.png");
}

void SpaView::ViewCompleteParticle() {
    showCompletion(kSpaCompletion);
}

// Once the tag is cleared, further moves and the lift find no tool, so release won't tidy up after
// this hold.
void SpaView::successSteps(Tool t) {
    showControls();
    hintBubble_->runAction(eng::ScaleTo::create(0.2f, 0.f));
    skipButton()->runAction(eng::ScaleTo::create(0.2f, scales().s));
    tool(t)->setTag(0);
}

void SpaView::burst(eng::Vec2 at, float delay) {
    particles()->ResetParticle(false, at, delay);
}

void SpaView::voice(const char* file, float length, float after) {
    // A null line is skipped, leaving the step silent but otherwise unaffected.
    if (auto line = SoundAction::create(file, length))
        runAction(eng::Sequence::create(eng::DelayTime::create(after), line));
}

void SpaView::comesIn(Tool t, float pulse) {
    using namespace eng;
    // The shadow goes at the same 1 s mark at which the tool appears, so the one takes the other's
    // place.
    shadows_[t]->runAction(Sequence::create(DelayTime::create(1.f), Hide::create()));
    tool(t)->runAction(Sequence::create(Hide::create(), DelayTime::create(1.f), Show::create()));
    tool(t)->setOpacity(255);
    tool(t)->runAction(spa::pulseForever(pulse, 1.f));
}

bool SpaView::inspectFields(eng::FieldInspector& out) const {
    TreatmentRoom::inspectFields(out);
    const Tool held = heldTool();
    // kToolCount isn't a tool, so it's reported as "none" before it can index kTools.
    out.field("heldTool", held == spa::kToolCount ? "none" : spa::kTools[held].name);
    out.field("panelMode", panelMode_);
    out.field("removedCount", removedCount_);
    out.field("blackpointOpacity", blackpointOpacity_);
    out.field("foamOpacity", foamOpacity_);
    out.field("foamCleared", foamCleared_);
    out.field("bubbleSpot", bubbleSpot_);
    out.field("wipedDrops", wipedDrops_);
    out.field("SteamCounter", SteamCounter_);
    out.field("soundBusy", soundBusy_);
    out.field("steamGreeted", steamGreeted_);
    out.field("laserSoundId", static_cast<int>(laserSoundId_));
    out.field("showerSoundId", static_cast<int>(showerSoundId_));
    out.field("towelSoundId", static_cast<int>(towelSoundId_));
    out.field("steamSoundId", static_cast<int>(steamSoundId_));
    return true;
}

}  // namespace glimmora
