// The spa room, on the treatment-room frame. WhichSpaLevel picks the treatment: 1 the facial
// (pluck, clean, nose strip, laser, cream, cheek mask), 2 bubbles and steam (foam, rinse,
// wipe, steam). Split by responsibility: spa_layout.cpp builds the scene and the panels,
// spa_touch.cpp picks tools up, drags and puts them back, spa_facial_steps.cpp and
// spa_steam_steps.cpp hold each step's rule.
#pragma once

#include <array>

#include "platform/core/sprite.h"
#include "platform/particles/particle_system.h"
#include "rooms/spa/spa_layout.h"
#include "rooms/treatment_room.h"

namespace glimmora {

namespace spa {
// Timer keys that more than one of the room's files use.
inline constexpr const char* kCheckBubbleKey = "checkBubble";
inline constexpr const char* kCompletionParticlesKey = "ViewCompleteParticle";
}  // namespace spa

class SpaView : public TreatmentRoom {
  public:
    SpaView();
    static eng::ScenePtr scene() { return sceneWith<SpaView>(); }
    static std::shared_ptr<SpaView> create() { return createLayer<SpaView>(); }
    const char* className() const override { return "SpaView"; }

    void Panel1Come();
    void Panel2Come();
    // Touch back on after a step's lock.
    void touchOn();
    void soundReset();
    // The customer's eyes held closed, and blinking again.
    void eyeCloseLeft();
    void eyeOpenRight();
    void chngTextureTube();
    // Mode 1: the five used tools slide off and the cheek cream slides in.
    void ToolOutSide();
    // Mode 2: one frame of rinsing while the shower is over the face.
    void checkBubble();
    void ViewCompleteParticle();

    bool inspectFields(eng::FieldInspector& out) const override;

  protected:
    void startEntryVoice() override;
    void buildContent() override;
    void buildToolPanel() override;
    void onRoomTouchBegan() override;
    const eng::Node* toolInHand() const override;
    void onTouchMoved() override;
    void onTouchEnded() override;
    void onTouchCancelled() override;

  private:
    using Tool = spa::SpaTool;

    // The panel layer of a mode with its image, tools and shadows, added to the room.
    eng::Layer* buildPanel(int mode);

    // ---- touch (spa_touch.cpp) ----
    void pickUp(Tool tool);
    void drag(Tool tool);
    void release(Tool tool);
    // The tool the finger holds (tag 1) in the current mode, or kToolCount.
    Tool heldTool() const;

    // ---- steps (spa_facial_steps.cpp, spa_steam_steps.cpp) ----
    void stepPluck();
    void stepCleanMark();
    void stepNoseStrip();
    void stepLaser();
    void stepCreamSpot();
    void stepCheekCream();
    void stepBubbleFoam();
    void stepShower();
    void stepTowel();
    void stepSteam();
    void layBubble(int spot);
    void rinseDone();

    // ---- shared step pieces (spa_view.cpp) ----
    // showControls, hint bubble away, skip button back, the tool let go.
    void successSteps(Tool tool);
    void touchLock(float seconds);
    void burst(eng::Vec2 at, float delay);
    void voice(const char* file, float length, float after);
    // The next tool shows after 1 s, usable and pulsing.
    void comesIn(Tool tool, float pulse);
    // Plays the tool's sound unless one of the three repeating sounds is still considered on.
    void soundGate(const char* file, float gateSeconds, unsigned& id);
    eng::Sprite* tool(Tool t) const { return tools_[t]; }

    // ---- nodes ----
    std::array<eng::Sprite*, 3> pimples_{};
    std::array<eng::Sprite*, 3> marks_{};
    std::array<eng::Sprite*, 3> pimpleArrows_{};
    eng::Sprite* blackheads_ = nullptr;
    eng::Sprite* noseStripInHand_ = nullptr;
    eng::Sprite* noseStripOnFace_ = nullptr;
    eng::Sprite* darkSpot_ = nullptr;
    eng::Sprite* spotArrow_ = nullptr;
    eng::Sprite* creamBlob_ = nullptr;
    eng::Sprite* tubeInHand_ = nullptr;
    eng::Sprite* creamInHand_ = nullptr;
    std::array<eng::Sprite*, 2> cheekCreams_{};
    eng::Sprite* cheekMask_ = nullptr;
    std::array<eng::Sprite*, 2> hands_{};
    eng::Sprite* toolProbe_ = nullptr;
    eng::Sprite* noseTarget_ = nullptr;
    eng::Sprite* demoHand_ = nullptr;
    eng::Sprite* hintBubble_ = nullptr;
    eng::Sprite* dirt_ = nullptr;
    eng::ParticleSystem* showerSpray_ = nullptr;
    eng::ParticleSystem* steam_ = nullptr;
    eng::Sprite* towelInHand_ = nullptr;
    std::array<eng::Sprite*, 5> markers_{};
    std::array<eng::Sprite*, 5> faceBubbles_{};
    std::array<eng::Sprite*, 8> drops_{};
    eng::Sprite* towelProbe_ = nullptr;
    eng::Layer* panel_ = nullptr;
    std::array<eng::Sprite*, spa::kToolCount> tools_{};
    std::array<eng::Sprite*, spa::kToolCount> shadows_{};
    std::array<eng::Sprite*, 2> laserLights_{};
    eng::ActionPtr noseAnimation_;

    // ---- room state ----
    int panelMode_ = 0;  // 0: the facial's tools, 1: the steam treatment's
    int removedCount_ = 0;
    // A plucked pimple stays on the face while it fades; it must not count a second time.
    std::array<bool, 3> plucked_{};
    int blackpointOpacity_ = 255;
    int foamOpacity_ = 255;
    int foamCleared_ = 0;
    int bubbleSpot_ = 0;
    int wipedDrops_ = 0;
    int SteamCounter_ = 0;
    int soundBusy_ = 0;
    bool steamGreeted_ = false;
    unsigned laserSoundId_ = 0;
    unsigned showerSoundId_ = 0;
    unsigned towelSoundId_ = 0;
    unsigned steamSoundId_ = 0;
};

}  // namespace glimmora
