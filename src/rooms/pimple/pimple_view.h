// The pimple room, on the treatment-room frame: the face with its pimple, a lens to look
// closer, then a close-up of the skin with twelve marks and three germs and a tray of five
// tools used in turn (ointment, suction pipe, antiseptic spray, laser, germ picker). A tool
// can be taken only while its icon's opacity is exactly 255. Split by responsibility:
// pimple_layout.cpp builds the scene, pimple_touch.cpp picks tools up and runs the lens,
// pimple_steps.cpp holds each tool's move and release rules.
#pragma once

#include <array>

#include "platform/core/sprite.h"
#include "platform/particles/particle_system.h"
#include "platform/skeleton/skeleton_node.h"
#include "rooms/pimple/pimple_layout.h"
#include "rooms/treatment_room.h"

namespace glimmora {

class PimpleView : public TreatmentRoom {
  public:
    PimpleView();
    static eng::ScenePtr scene() { return sceneWith<PimpleView>(); }
    static std::shared_ptr<PimpleView> create() { return createLayer<PimpleView>(); }
    const char* className() const override { return "PimpleView"; }

    void EntrySound();
    // The voice line of the tool numbered currentVoice.
    void vocal_call();
    void Phase_done();
    // The settings panel and the menu back after the ointment's pause.
    void show_Setting();
    // The spray stops, and mark 5 can be sprayed again.
    void spray_True();
    void spray_animation();

    bool inspectFields(eng::FieldInspector& out) const override;

  protected:
    void startEntryVoice() override;
    void addAfterCharacter(eng::Layer& face) override;
    void buildContent() override;
    void onRoomTouchBegan() override;
    const eng::Node* toolInHand() const override;
    void onTouchMoved() override;
    void onTouchEnded() override;
    void onTouchCancelled() override;

  private:
    // ---- layout (pimple_layout.cpp) ----
    void buildFaceView();
    void buildCloseUp();
    void buildTray();
    void buildHeldTools();
    void buildHints();

    // ---- touch (pimple_touch.cpp) ----
    void tapPimple();
    void pressLens();
    void pressTool(int d);
    void moveLens();
    void releaseLens();
    void openCloseUp();
    void release();

    // ---- steps (pimple_steps.cpp) ----
    // One evaluation of the held tool's rule at the touch point.
    void stepTool();
    void moveOintment();
    void moveSuction();
    void moveSpray();
    void tapLaser();
    void movePicker();
    void suck(int which);
    void spray(int which);
    void pickGerm(int which);
    void releaseOintment();
    void releaseSuction();
    void releaseSpray();
    void releasePicker();

    // ---- shared pieces (pimple_view.cpp) ----
    // While a tool moves: the skip button, the settings panel and the menu out of the way.
    void dragConvention();
    // When a held tool is put back: all three back.
    void commonRelease();
    void toolBurst(eng::Vec2 at, float delay);
    void firstPressVoice(int d);
    void makeAvailable(eng::Node* node, bool available);
    static bool available(const eng::Node* node);
    eng::Sprite* tool(int d) const { return tools_[d - 1]; }
    eng::Sprite* shadow(int d) const { return shadows_[d - 1]; }
    eng::Sprite* hint(int d) const { return toolHints_[d - 1]; }
    eng::Sprite* mark(int m) const { return marks_[m - 1]; }
    eng::Vec2 finger(eng::Vec2 offset) const;

    // ---- nodes ----
    eng::Sprite* pimpleSpot_ = nullptr;
    eng::Sprite* lens_ = nullptr;
    eng::Sprite* lensShadow_ = nullptr;
    eng::Layer* skinLayer_ = nullptr;
    eng::Sprite* toolPanel_ = nullptr;
    std::array<eng::Sprite*, pimple::kToolCount> tools_{};
    std::array<eng::Sprite*, pimple::kToolCount> shadows_{};
    std::array<eng::Sprite*, pimple::kMarkCount> marks_{};
    std::array<eng::SkeletonNode*, pimple::kGermCount> germs_{};
    eng::Sprite* creamTube_ = nullptr;
    eng::Sprite* suctionHead_ = nullptr;
    eng::Sprite* sprayCan_ = nullptr;
    eng::Sprite* laserDevice_ = nullptr;
    eng::Sprite* creamBox_ = nullptr;
    std::array<eng::Sprite*, 2> creamBlobs_{};
    eng::ParticleSystem* suctionParticles_ = nullptr;
    eng::ParticleSystem* sprayParticles_ = nullptr;
    eng::Sprite* suctionBox_ = nullptr;
    eng::Sprite* sprayBox_ = nullptr;
    eng::Sprite* germBox_ = nullptr;
    eng::Sprite* laserBeam_ = nullptr;
    eng::Sprite* laserTarget_ = nullptr;
    eng::Sprite* pickerBack_ = nullptr;
    eng::Sprite* pickerFront_ = nullptr;
    std::array<eng::Sprite*, pimple::kGermCount> pickedGerms_{};
    std::array<eng::Sprite*, pimple::kToolCount> toolHints_{};
    eng::Sprite* startHint_ = nullptr;
    eng::Sprite* handA_ = nullptr;
    eng::Sprite* handB_ = nullptr;
    std::array<eng::Sprite*, pimple::kArrowCount> arrows_{};

    // ---- room state ----
    int selectedTool_ = pimple::kNoTool;
    bool lensHeld_ = false;
    std::array<int, 2> suctionAlpha_{};  // marks 3 and 4
    int suctionDone_ = 0;
    int sprayDone_ = 0;
    int germsDone_ = 0;
    std::array<bool, 3> sprayReady_{};  // marks 5, 6 and 7
    std::array<bool, pimple::kToolCount> voicePlayed_{};
    int currentVoice_ = 0;
    bool pipeSoundOn_ = false;
    unsigned pipeSoundId_ = 0;
    // The touch that began last, in the face layer's and in the tray's space.
    eng::Vec2 facePoint_;
    eng::Vec2 trayPoint_;
};

}  // namespace glimmora
