// Serving by taps, the parent's tap to move: a tap on a waiting customer or on a tool keeps it in
// hand, a ring of light around it, and the next touch puts it where it lands: on a free chair
// the customer sits, on a seated customer the tool she needs starts her treatment; anywhere else
// it goes back. A tap on another customer or tool takes that one instead. Drags work as ever.
#include <cmath>

#include "app/scaling.h"
#include "hall/hall.h"
#include "hall/hall_actions.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"

namespace glimmora {

using namespace hall;

namespace {
// A touch that ends within this distance of where it began is a tap (design units).
constexpr float kTapSlop = 20.f;
constexpr const char* kHeldRingImage = "Held_ring.png";
constexpr int kHeldRingZ = 14;        // over the customers, under the tools
constexpr float kRingAround = 140.f;  // the ring's inner span, design units at scale 1
constexpr float kRingTurnSeconds = 4.f;
}  // namespace

void Hall::buildHeldRing() {
    auto ring = eng::Sprite::create(kHeldRingImage);
    ring->setVisible(false);
    addChild(ring, kHeldRingZ);
    heldRing_ = ring.get();
}

void Hall::trackTouch(bool began) {
    if (began) {
        touchStart_ = touchPoint_;
        touchTravel_ = 0.f;
        return;
    }
    const eng::Vec2 d = touchPoint_ - touchStart_;
    touchTravel_ = std::max(touchTravel_, std::hypot(d.x, d.y));
}

void Hall::showHeldRing(const eng::Node& around) {
    const eng::Rect box = around.getBoundingBox();
    heldRing_->stopAllActions();
    heldRing_->setPosition(box.midX(), box.midY());
    const float scale = std::max(box.size.width, box.size.height) / kRingAround;
    heldRing_->setScale(scale);
    heldRing_->setRotation(0.f);
    heldRing_->setVisible(true);
    heldRing_->runAction(
        eng::RepeatForever::create(eng::RotateBy::create(kRingTurnSeconds, 360.f)));
    heldRing_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::ScaleTo::create(0.4f, scale * 1.08f), eng::ScaleTo::create(0.4f, scale))));
}

void Hall::hideHeldRing() {
    heldRing_->stopAllActions();
    heldRing_->setVisible(false);
}

bool Hall::keepTapped() {
    const bool wasPlacing = placing_;
    placing_ = false;
    if (!tapToMove_ || wasPlacing || touchTravel_ > kTapSlop) return false;
    if (!selectedGirl_ && !selectedTool_) return false;
    // One thing in hand at a time: a customer before a tool under the same finger.
    if (selectedGirl_ && selectedTool_) {
        toolSprites_[static_cast<size_t>(selectedTool_ - 1)]->setPosition(
            toolHomes_[static_cast<size_t>(selectedTool_ - 1)]);
        selectedTool_ = 0;
    }
    if (selectedGirl_) {
        eng::SkeletonNode* figure = customer(selectedGirl_ - 1).figure();
        figure->setPosition(pickupPoint_);
        for (Station& s : stations_) {
            s.marker->setVisible(false);
            s.chair->setVisible(true);
        }
        showHeldRing(*figure);
    } else {
        eng::Sprite* tool = toolSprites_[static_cast<size_t>(selectedTool_ - 1)];
        tool->setPosition(toolHomes_[static_cast<size_t>(selectedTool_ - 1)]);
        for (int i = 0; i < customerCount_; ++i)
            customer(i).sprite(CustomerSprite::DropGlow)->setVisible(false);
        showHeldRing(*tool);
    }
    heldByTap_ = true;
    return true;
}

void Hall::placeHeld() {
    heldByTap_ = false;
    hideHeldRing();
    // Unless another one is taken instead, this touch puts down what was in hand.
    placing_ = true;
    if (selectedGirl_) {
        const int held = selectedGirl_ - 1;
        const int station = freeStationAt(touchPoint_);
        const int other = pickableAt(touchPoint_);
        if (!station && other >= 0 && other != held) {
            putBack(held);
            placing_ = false;
            return;  // the touch picks the other one up
        }
        // On a chair she goes where a drag would let go of her to sit there.
        const eng::Vec2 at = station
                                 ? stationPoint(station) + eng::Vec2{0, kSeatOffset.y * scales().sy}
                                 : touchPoint_;
        customer(held).figure()->setPosition(at);
        const eng::Rect box = customer(held).figure()->getBoundingBox();
        for (Station& s : stations_) {
            const bool offer = box.containsPoint(s.marker->getPosition()) &&
                               s.marker->getOpacity() == kStationFree;
            s.marker->setVisible(offer);
            s.chair->setVisible(!offer);
        }
        return;
    }
    if (!selectedTool_) return;
    eng::Sprite* tool = toolSprites_[static_cast<size_t>(selectedTool_ - 1)];
    for (int k = 1; k <= kTools; ++k) {
        eng::Sprite* other = toolSprites_[static_cast<size_t>(k - 1)];
        if (k == selectedTool_ || !other->isVisible() ||
            !other->getBoundingBox().containsPoint(touchPoint_))
            continue;
        tool->setPosition(toolHomes_[static_cast<size_t>(selectedTool_ - 1)]);
        selectedTool_ = 0;
        placing_ = false;
        return;  // the touch picks the other one up
    }
    // It lands under the finger, not above it as a dragged tool floats.
    tool->setPosition(touchPoint_);
    for (int i = 0; i < customerCount_; ++i)
        customer(i)
            .sprite(CustomerSprite::DropGlow)
            ->setVisible(acceptsTool(i, selectedTool_, touchPoint_));
}

int Hall::freeStationAt(eng::Vec2 p) const {
    for (int station = 1; station <= kStations; ++station) {
        const Station& s = stations_[static_cast<size_t>(station - 1)];
        if (s.marker->getOpacity() == kStationFree && s.chair->getBoundingBox().containsPoint(p))
            return station;
    }
    return 0;
}

void Hall::putBack(int i) {
    Customer& c = customer(i);
    eng::SkeletonNode* figure = c.figure();
    figure->stopAllActions();
    figure->setPosition(pickupPoint_);
    figure->setZOrder(1);
    DecresProgress(i);
    selectedGirl_ = 0;
}

}  // namespace glimmora
