// MixerView: its values of the room frame, the voice lines, the completion, the stirring frames
// and what the room reports to tools.
#include "rooms/mixer/mixer_view.h"

#include <string>
#include <vector>

#include "app/scaling.h"
#include "fx/particle_setup.h"
#include "fx/sound_action.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

using namespace mixer;

namespace {

// Gives the mixing room its own share of the treatment-room frame: the fixed settings handed to
// the base constructor, the voice lines, the completion values, the stirring loop and the state
// shown to tools. The helpers work on nodes and numbers that the room's other methods keep in
// shared members: mixture_, bowlBack_ and currentVoice_. The scene therefore has to be built
// before the mixture is animated or a burst is asked for at the bowl.
const RoomSpec kMixerRoom{
    .roomId = kMixerRoomId,
    .analyticsScreen = "Glimmora_MixerView",
    .background = "Mixer_bg.png",
    .keyBackAtStart = false,
    .touchAtStart = false,
    .touchOnAfter = 2.f,
    .particleZ = 100,
    .particleGlobal = &mixer_tool_particle,
    .panelGlobal = &mixer_setting,
    .rereadCoins = true,
    .coinZ = 10,
    .portrait = nullptr,
    .faceZ = 0,
    .faceSqueezeY = 1.f,
    .faceOffset = {0, 0},
    .popupZ = 100,
    .popupFont = "",
    .fitPopupText = false,
};

constexpr const char* kEntryVoice = "LET'S PREPARE A MASK.mp3";

}  // namespace

MixerView::MixerView() : TreatmentRoom(kMixerRoom) {}

void MixerView::startEntryVoice() {
    // No delay: it plays on the first frame the room runs.
    scheduleOnce(
        kEntrySoundKey, [this](float) { EntrySound(); }, 0.f);
}

void MixerView::EntrySound() {
    eng::Engine::current().audio().playEffect(kEntryVoice);
}

// currentVoice_ counts from 1 while kTools is indexed from 0, so voice 1 reads kTools[0]. The
// range test comes first because the member starts at 0, which would index before the table.
void MixerView::vocal_call() {
    if (currentVoice_ < 1 || currentVoice_ > kToolCount) return;
    const char* line = kTools[currentVoice_ - 1].voice;
    if (line != nullptr) eng::Engine::current().audio().playEffect(line);
}

void MixerView::Phase_done() {
    showCompletion({
        .burstDelay = 1.f,
        .voice = nullptr,
        .popupDelay = 1.f,
        .popupScale = scales().s,
        .popupSeconds = 0.5f,
        .showControls = true,
    });
}

void MixerView::mixer_animation() {
    std::vector<std::string> frames;
    // The picture numbers run from 1 to kMixFrames, both included.
    for (int i = 1; i <= kMixFrames; ++i) frames.push_back(numbered("oile_animation%d.png", i));
    mixture_->runAction(eng::RepeatForever::create(eng::Animate::create(frames, kMixFrameSeconds)));
}

// Ends every action on the mixture, not just the stirring loop, so anything else running on that
// sprite stops with it.
void MixerView::stop_mix_animation() {
    mixture_->stopAllActions();
}

void MixerView::burstAtBowl(float delay) {
    particles()->ResetParticle(false, bowlBack_->getPosition(), delay);
}

// The clip becomes a step of the room's own actions, after the delay. When no sound action can be
// created, nothing is queued.
void MixerView::soundAfter(float delay, const Clip& clip) {
    if (auto sound = SoundAction::create(clip.file, clip.seconds))
        runAction(eng::Sequence::create(eng::DelayTime::create(delay), sound));
}

bool MixerView::inspectFields(eng::FieldInspector& out) const {
    TreatmentRoom::inspectFields(out);
    out.field("selectedTool", selectedTool_);
    out.field("cutMode", cutMode_);
    out.field("swipeStart", std::vector<float>{swipeStart_.x, swipeStart_.y});
    out.field("oilPoured", oilPoured_);
    out.field("honeyPoured", honeyPoured_);
    out.field("bottleTiltLocked", bottleTiltLocked_);
    out.field("jarTiltLocked", jarTiltLocked_);
    out.field("voicePlayed", std::vector<bool>(voicePlayed_.begin(), voicePlayed_.end()));
    out.field("currentVoice", currentVoice_);
    // Asked from the layer at the moment of inspection; the room keeps no copy of its own.
    out.field("accelerometerEnabled", isAccelerometerEnabled());
    out.field("tiltByTouch", tiltByTouch_);
    out.field("tiltArrows", std::vector<const eng::Node*>(tiltArrows_.begin(), tiltArrows_.end()));
    return true;
}

}  // namespace glimmora
