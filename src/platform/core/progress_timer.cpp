// Horizontal-bar progress timer: draws the left part of its sprite's image.
#include "platform/core/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"

namespace eng {

ProgressTimer::ProgressTimer() {
    addKind(kKind);
    anchor_ = {0.5f, 0.5f};
}

std::shared_ptr<ProgressTimer> ProgressTimer::create(const SpritePtr& sprite) {
    auto p = std::make_shared<ProgressTimer>();
    p->sprite_ = sprite;
    if (sprite) p->setContentSize(sprite->getContentSize());
    return p;
}

void ProgressTimer::setPercentage(float p) {
    // Not a number (a 0 / 0 ratio, say) shows an empty bar rather than reaching the renderer.
    percentage_ = std::isnan(p) ? 0.f : std::clamp(p, 0.f, 100.f);
}

void ProgressTimer::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (sprite_) sprite_->setOpacity(o);
}

void ProgressTimer::setColor(Color3B c) {
    Node::setColor(c);
    if (sprite_) sprite_->setColor(c);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!sprite_ || !sprite_->getTexture() || percentage_ <= 0.f) return;
    const Texture& tex = *sprite_->getTexture();
    const float f = percentage_ / 100.f;
    DrawParams p;
    p.toWorld = toWorld;
    p.opacity = getOpacity();
    p.tint = getColor();
    p.flipX = sprite_->isFlipX();
    p.flipY = sprite_->isFlipY();
    renderer.drawTexture(tex, Rect(0, 0, tex.size.width * f, tex.size.height),
                         Rect(0, 0, contentSize_.width * f, contentSize_.height), p);
}

}  // namespace eng
