// The room frame's part of the parent's tap to move: a tool picked up by a tap stays in hand,
// a ring of light round it, until the next touch, which is a move to where that finger comes
// down (on the tool itself it goes back); and a finger held still, with a tool in hand, is a
// move every frame, so steps that need rubbing go on while it stays. Drags work as ever.
#include <cmath>
#include <vector>

#include "app/comfort_options.h"
#include "platform/actions/actions.h"
#include "platform/inspect/inspector.h"
#include "rooms/treatment_room.h"

namespace glimmora {

namespace {
// A touch that ends within this distance of where it began is a tap (design units).
constexpr float kTapSlop = 20.f;
constexpr const char* kRingImage = "Held_ring.png";
constexpr int kRingZ = 2500;          // over the tools, under the skip button
constexpr float kRingAround = 140.f;  // the ring's inner span at scale 1 (design units)
constexpr const char* kRubKey = "rub";
}  // namespace

void TreatmentRoom::buildTaps() {
    tapToMove_ = comfortOn(Comfort::TapToMove);
    if (!tapToMove_) return;
    auto ring = eng::Sprite::create(kRingImage);
    ring->setVisible(false);
    addChild(ring, kRingZ);
    ring_ = ring.get();
    schedule(kRubKey, [this](float) { rub(); });
}

void TreatmentRoom::beginTouch() {
    if (!tapToMove_) return;
    placing_ = keptByTap_;
    keptByTap_ = false;
    hideRing();
    fingerDown_ = true;
    movedThisFrame_ = true;
    touchStart_ = touchPoint_;
    touchTravel_ = 0.f;
}

void TreatmentRoom::placeKeptTool() {
    if (!placing_) return;
    // A touch that took another tool up takes that one; otherwise the kept one comes down here.
    if (toolInHand() == nullptr || toolInHand() != kept_) {
        placing_ = false;
        return;
    }
    onTouchMoved();
}

void TreatmentRoom::ccTouchesMoved(const eng::TouchSet& touches) {
    if (tapToMove_) {
        updateTouchPoint(touches);
        const eng::Vec2 d = touchPoint_ - touchStart_;
        touchTravel_ = std::max(touchTravel_, std::hypot(d.x, d.y));
        movedThisFrame_ = true;
    }
    SceneLayer::ccTouchesMoved(touches);
}

void TreatmentRoom::rub() {
    // Touches come before timers in a frame: a real move of this frame has done its work.
    const bool moved = movedThisFrame_;
    movedThisFrame_ = false;
    if (moved || !fingerDown_ || !isTouchEnabled()) return;
    // Rubbing is with a tool brought where it works: not while it is being picked up.
    if ((!placing_ && touchTravel_ <= 0.f) || toolInHand() == nullptr) return;
    onTouchMoved();
}

void TreatmentRoom::ccTouchesEnded(const eng::TouchSet& touches) {
    if (tapToMove_) {
        fingerDown_ = false;
        const bool wasPlacing = placing_;
        placing_ = false;
        if (!wasPlacing && touchTravel_ <= kTapSlop && toolInHand() != nullptr) {
            // Picked up by a tap: it stays in hand.
            updateTouchPoint(touches);
            keptByTap_ = true;
            kept_ = toolInHand();
            showRing(*kept_);
            return;
        }
    }
    SceneLayer::ccTouchesEnded(touches);
}

void TreatmentRoom::ccTouchesCancelled(const eng::TouchSet& touches) {
    fingerDown_ = false;
    placing_ = false;
    SceneLayer::ccTouchesCancelled(touches);
}

void TreatmentRoom::showRing(const eng::Node& around) {
    const eng::Node* parent = around.getParent();
    const eng::Rect box = around.getBoundingBox();
    // The box in the tool's parent space, to the room's.
    const eng::Vec2 lo = convertToNodeSpace(parent->convertToWorldSpace({box.minX(), box.minY()}));
    const eng::Vec2 hi = convertToNodeSpace(parent->convertToWorldSpace({box.maxX(), box.maxY()}));
    const float scale = std::max(std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)) / kRingAround;
    ring_->stopAllActions();
    ring_->setPosition((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
    ring_->setScale(scale);
    ring_->setVisible(true);
    ring_->runAction(eng::RepeatForever::create(eng::RotateBy::create(4.f, 360.f)));
}

bool TreatmentRoom::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("tapToMove", tapToMove_);
    out.field("keptByTap", keptByTap_);
    out.field("heldRing", std::vector<const eng::Node*>{ring_});
    return true;
}

void TreatmentRoom::hideRing() {
    if (ring_ == nullptr) return;
    ring_->stopAllActions();
    ring_->setVisible(false);
}

}  // namespace glimmora
