// The pause popup, a scene pushed over the hall: the hall's snapshot behind a board with
// resume, restart and menu. Resume and the back key pop back to the same hall; restart and
// menu leave it for good.
#pragma once

#include <array>

#include "app/scene_layer.h"
#include "platform/core/sprite.h"

namespace glimmora {

// The hall's snapshot, in the writable folder; overwritten at every pause, never deleted.
inline constexpr const char* kPauseSnapshot = "Image_SaveBg.png";

class Pause_Popup : public SceneLayer {
  public:
    static eng::ScenePtr scene() { return sceneWith<Pause_Popup>(); }
    static std::shared_ptr<Pause_Popup> create() { return createLayer<Pause_Popup>(); }
    const char* className() const override { return "Pause_Popup"; }

    bool init() override;
    void keyBackClicked() override;
    bool inspectFields(eng::FieldInspector& out) const override;

    // Back to the paused hall.
    void callcurrent();
    // A new hall of the same level, with nothing of the paused one kept.
    void callLevel();

  protected:
    void onTouchBegan() override;

  private:
    enum Plate { kResume = 0, kRestart = 1, kMenu = 2 };
    void press(Plate plate);
    // Leaving by restart or menu: the paused hall beneath is released with the popup.
    void leaveFor(const eng::ScenePtr& scene);

    eng::Sprite* background_ = nullptr;  // the snapshot, or the plain dimmer without one
    eng::Layer* popup_ = nullptr;
    eng::Sprite* board_ = nullptr;
    std::array<eng::Sprite*, 3> plates_{};
    eng::Vec2 popupTouch_;  // the latest touch in the popup layer's space
    int pressed_ = -1;
};

}  // namespace glimmora
