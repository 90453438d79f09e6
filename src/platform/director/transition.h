// Fade transition: the outgoing scene fades to a colour (black) over the first half, the
// incoming one in from it over the second half. The incoming scene is on stage (its timers and
// actions run) from the transition's start; the outgoing one plays on as it was (running, or
// standing still if it already was) and leaves the stage and is released at the end. No input
// is dispatched while it runs.
#pragma once

#include "platform/core/layer.h"

namespace eng {

class DelayTime;

class TransitionFade : public Scene {
  public:
    static constexpr NodeKind kKind = NodeKind::Transition;
    TransitionFade() { addKind(kKind); }
    static std::shared_ptr<TransitionFade> create(float duration, const ScenePtr& scene,
                                                  Color3B color = kBlack);
    const char* className() const override { return "TransitionFade"; }
    const char* layerClassName() const override;

    const ScenePtr& inScene() const { return in_; }
    const ScenePtr& outScene() const { return out_; }
    float duration() const { return duration_; }
    // 0..1 of the way.
    float progress() const;
    Color3B color() const { return color_; }

    // Set by the director when the transition starts.
    void setOutScene(const ScenePtr& out) { out_ = out; }
    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    // Called by the director when the fade ends (or is cut short): the outgoing scene leaves
    // the stage and is released.
    void finish();
    bool isFinished() const { return finished_; }

  private:
    float duration_ = 0;
    std::shared_ptr<DelayTime> clock_;  // measures the fade's progress
    bool finished_ = false;
    ScenePtr in_, out_;
    Color3B color_ = kBlack;
};

}  // namespace eng
