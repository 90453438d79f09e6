// The pointing hand that slides from one point to another again and again, to show the player
// what to drag where. A layer that scenes add over their content.
#pragma once

#include <memory>

#include "platform/core/layer.h"
#include "platform/core/sprite.h"

namespace glimmora {

class HintAnimation : public eng::Layer {
  public:
    static std::shared_ptr<HintAnimation> create();
    const char* className() const override { return "HintAnimation"; }
    bool init() override;

    // After delay seconds the hand shows at the start point and slides to the end point in
    // moveSeconds, hides, jumps back, waits 0.2 s and shows again, `repeats` times (the
    // largest unsigned value, which callers pass as -1, loops for good). A loop already
    // running is stopped first.
    void OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                             unsigned repeats, int moveSeconds);
    // Stops the hand where it is and makes it invisible.
    void HideHint();

    const eng::SpritePtr& hand() const { return hand_; }

  private:
    eng::SpritePtr hand_;
};

}  // namespace glimmora
