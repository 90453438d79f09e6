// Progress timer of the horizontal-bar kind: shows the left `percentage` percent of its image.
#pragma once

#include "platform/core/sprite.h"

namespace eng {

class ProgressTimer : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::ProgressTimer;
    ProgressTimer();
    static std::shared_ptr<ProgressTimer> create(const SpritePtr& sprite);
    const char* className() const override { return "ProgressTimer"; }

    // 0..100, clamped.
    void setPercentage(float p);
    float getPercentage() const { return percentage_; }
    const SpritePtr& getSprite() const { return sprite_; }
    void setOpacity(uint8_t o) override;
    void setColor(Color3B c) override;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

  private:
    SpritePtr sprite_;
    float percentage_ = 0.f;
};
using ProgressTimerPtr = std::shared_ptr<ProgressTimer>;

}  // namespace eng
