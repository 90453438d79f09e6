// The first scene: a full-screen splash picture with a play button that opens the main screen.
// The back key leaves the game through the Java side's exit flow (on a desktop, once the exit
// question is answered).
#pragma once

#include "app/scene_layer.h"
#include "menus/exit_question.h"
#include "platform/core/node_ref.h"
#include "platform/core/sprite.h"

namespace glimmora {

class SplashActivity : public SceneLayer {
  public:
    static eng::ScenePtr scene() { return sceneWith<SplashActivity>(); }
    static std::shared_ptr<SplashActivity> create() { return createLayer<SplashActivity>(); }
    const char* className() const override { return "SplashActivity"; }

    bool init() override;
    void keyBackClicked() override;
    bool inspectFields(eng::FieldInspector& out) const override;

  protected:
    void onTouchEnded() override;

  private:
    eng::Size winSize_;  // design units
    float sx_ = 0.f, sy_ = 0.f;
    eng::Sprite* splash_ = nullptr;
    eng::Sprite* playButton_ = nullptr;
    eng::NodeRef<ExitQuestion> exitQuestion_;
};

}  // namespace glimmora
