// The mask-mixing room, on the treatment-room frame: pour olive oil and honey into the bowl by
// tilting the device, lay a lemon on the board, cut it with a downward swipe of the knife (its
// juice drips into the bowl), stir with the spoon. Split by responsibility: mixer_layout.cpp
// builds the scene, mixer_touch.cpp picks tools up, drags and puts them back, mixer_steps.cpp
// holds what each tool does when it arrives, the tilt tests and the cut, mixer_tilt.cpp the
// parent's tilt by touch.
#pragma once

#include <array>

#include "platform/core/sprite.h"
#include "rooms/mixer/mixer_layout.h"
#include "rooms/treatment_room.h"

namespace glimmora {

class MixerView : public TreatmentRoom {
  public:
    MixerView();
    static eng::ScenePtr scene() { return sceneWith<MixerView>(); }
    static std::shared_ptr<MixerView> create() { return createLayer<MixerView>(); }
    const char* className() const override { return "MixerView"; }

    void EntrySound();
    // The voice line of currentVoice_; the lemon's number and any other play nothing.
    void vocal_call();
    void Phase_done();
    // The mixture turns through its ten frames for ever, and stops.
    void mixer_animation();
    void stop_mix_animation();
    // The per-frame tilt tests of the bottle and of the jar.
    void checkRotation();
    void checkRotationJar();

    void didAccelerate(const eng::Acceleration& a) override;
    bool inspectFields(eng::FieldInspector& out) const override;

  protected:
    void startEntryVoice() override;
    void buildContent() override;
    void onRoomTouchBegan() override;
    const eng::Node* toolInHand() const override;
    void onTouchMoved() override;
    void onTouchEnded() override;
    void onTouchCancelled() override;

  private:
    using Tool = mixer::Tool;
    struct ToolNodes {
        eng::Sprite* icon = nullptr;
        eng::Sprite* shadow = nullptr;
        eng::Sprite* held = nullptr;
        eng::Sprite* hint = nullptr;
        eng::Sprite* hand = nullptr;
    };

    // ---- layout (mixer_layout.cpp) ----
    void buildTray();
    void buildBowlAndEffects();
    void buildHints();

    // ---- touch (mixer_touch.cpp) ----
    // While a tool is held: the controls away, its hint hand and icon hidden, the held sprite
    // at the finger. Undone when it reaches its zone (bottle, jar, lemon) or is let go.
    void holdConvention(Tool t);
    void undoConvention();
    void release(Tool t);
    // The tool has arrived: its hint hand parked, its pulse stopped, its hint away.
    void arrived(Tool t);

    // ---- steps (mixer_steps.cpp) ----
    void stepOil();
    void stepHoney();
    void stepLemon();
    void stepKnife();
    void stepSpoon();
    void cutTest();
    void cutLemon();
    void pourOil();
    void pourHoney();
    // After `delay` seconds tool t's icon becomes usable and shows, its shadow goes, and its
    // hint hand shows after handDelay.
    void comesIn(Tool t, float delay, float handDelay);
    // Clamps a bottle's turn to upright..lying and hides its tilt hint once it leans; returns
    // whether it has turned far enough to pour (it then lies flat).
    bool tiltTest(eng::Sprite* bottle, eng::Sprite* hint);
    void burstAtBowl(float delay);
    void soundAfter(float delay, const mixer::Clip& clip);
    bool meetsZone(const eng::Sprite* held, const eng::Sprite* zone) const;

    // ---- tilt by touch, the parent's option (mixer_tilt.cpp) ----
    // Two arrow buttons beside the bottle or jar on its place, shown while it waits to pour;
    // pressed, they turn it (held, they keep turning), and so does dragging it sideways.
    void buildTouchTilt();
    // The bottle or jar that waits for its pour, or null.
    eng::Sprite* waitingToPour() const;
    // At a touch that begins: an arrow or the bottle taken. False when the touch is neither.
    bool touchTiltBegan();
    bool touchTiltMoved();
    void touchTiltEnded();
    void turnByTouch(float degrees);
    void touchTiltFrame(float dt);

    ToolNodes& nodes(Tool t) { return tools_[static_cast<size_t>(t - 1)]; }
    const ToolNodes& nodes(Tool t) const { return tools_[static_cast<size_t>(t - 1)]; }

    // ---- nodes ----
    eng::Sprite* tray_ = nullptr;
    std::array<ToolNodes, mixer::kToolCount> tools_{};
    std::array<eng::Sprite*, 2> spareLemons_{};
    std::array<eng::Sprite*, 2> lemonShadows_{};
    eng::Sprite* honeyStream_ = nullptr;
    eng::Sprite* bowlBack_ = nullptr;
    eng::Sprite* mixture_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    std::array<eng::Sprite*, 2> tiltHints_{};
    eng::Sprite* tiltKeys_ = nullptr;  // null where the device has a sensor
    eng::Sprite* bottleZone_ = nullptr;
    eng::Sprite* jarZone_ = nullptr;
    eng::Sprite* boardZone_ = nullptr;
    std::array<eng::Sprite*, 3> oilDrops_{};
    eng::Sprite* lemonOnBoard_ = nullptr;
    eng::Sprite* cutLemon_ = nullptr;
    eng::Sprite* cutGuide_ = nullptr;
    eng::Sprite* squeezingHand_ = nullptr;
    eng::Sprite* lemonDrop_ = nullptr;
    eng::Sprite* swipeHand_ = nullptr;
    std::array<eng::Sprite*, 2> tiltArrows_{};  // left (pours), right; null without the option

    // ---- room state ----
    int selectedTool_ = mixer::kNoTool;
    bool cutMode_ = false;
    eng::Vec2 swipeStart_;
    eng::Vec2 trayTouch_;
    bool oilPoured_ = false;
    bool honeyPoured_ = false;
    bool bottleTiltLocked_ = false;
    bool jarTiltLocked_ = true;
    std::array<bool, mixer::kToolCount> voicePlayed_{};
    int currentVoice_ = 0;
    bool tiltKeysShown_ = false;
    bool tiltByTouch_ = false;
    int arrowHeld_ = 0;  // -1 the left arrow, +1 the right one, 0 none
    bool bottleDragged_ = false;
    float dragFromX_ = 0.f;     // where the sideways drag began (design units)
    float dragFromTurn_ = 0.f;  // the bottle's rotation then (degrees)
};

}  // namespace glimmora
