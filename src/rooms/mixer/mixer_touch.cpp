// MixerView's touches: a usable icon picked up, the held tool dragged to its zone (one
// evaluation per move event), the knife's swipe once it lies on the board, the tool put back.
#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "rooms/mixer/mixer_view.h"

namespace glimmora {

using namespace mixer;

const eng::Node* MixerView::toolInHand() const {
    return selectedTool_ == kNoTool ? nullptr : nodes(static_cast<Tool>(selectedTool_)).icon;
}

void MixerView::onRoomTouchBegan() {
    swipeStart_ = touchPoint_;
    // Tap to move: with the knife on the lemon, a tap on the knife is the cut.
    if (tapToMove() && cutMode_ &&
        nodes(kKnife).held->getBoundingBox().containsPoint(touchPoint_)) {
        undoConvention();
        cutLemon();
        return;
    }
    if (touchTiltBegan()) return;
    // The tray is squeezed: its icons are tested in its own space.
    trayTouch_ = tray_->convertToNodeSpace(convertToWorldSpace(touchPoint_));
    for (int d = 1; d <= kToolCount; ++d) {
        const Tool t = static_cast<Tool>(d);
        eng::Sprite* icon = nodes(t).icon;
        // A usable tool out of the tray (the bottle on its place, the knife on the board) keeps
        // its icon's marker until its step is done: only a shown icon can be picked up, or a
        // tap on the empty slot would put the tool away again.
        if (icon->getOpacity() != kAvailable || !icon->isVisible() ||
            !icon->getBoundingBox().containsPoint(trayTouch_))
            continue;
        eng::Engine::current().audio().playEffect("Tap Button.mp3");
        selectedTool_ = d;
        nodes(t).hint->runAction(eng::ScaleTo::create(kHintPopSeconds, kHintPopScale * scales().s));
        if (!voicePlayed_[static_cast<size_t>(d - 1)]) {
            voicePlayed_[static_cast<size_t>(d - 1)] = true;
            currentVoice_ = d;
            vocal_call();
        }
    }
}

void MixerView::onTouchMoved() {
    if (touchTiltMoved()) return;
    switch (selectedTool_) {
        case kOil:
            stepOil();
            return;
        case kHoney:
            stepHoney();
            return;
        case kLemon:
            stepLemon();
            return;
        default:
            break;
    }
    // With the knife on the board every move is a swipe; nothing else is dragged meanwhile.
    if (cutMode_) {
        cutTest();
    } else if (selectedTool_ == kKnife) {
        stepKnife();
    } else if (selectedTool_ == kSpoon) {
        stepSpoon();
    }
}

void MixerView::onTouchEnded() {
    touchTiltEnded();
    if (selectedTool_ != kNoTool) release(static_cast<Tool>(selectedTool_));
}

void MixerView::onTouchCancelled() {
    // A touch the system takes away puts the tool back as a lifted finger does.
    onTouchEnded();
}

void MixerView::holdConvention(Tool t) {
    skipButton()->setVisible(false);
    hideControls();
    ToolNodes& tool = nodes(t);
    tool.hand->setVisible(false);
    if (t == kLemon) {
        // The lemon icon stays: it is the spare lemons that leave the tray.
        for (eng::Sprite* spare : spareLemons_) spare->setVisible(false);
    } else {
        tool.icon->setVisible(false);
    }
    const Vec2 offset = kTools[t - 1].heldOffset;
    tool.held->setVisible(true);
    tool.held->setPosition(touchPoint_.x + offset.x, touchPoint_.y + offset.y);
}

void MixerView::undoConvention() {
    skipButton()->setVisible(true);
    showControls();
}

void MixerView::release(Tool t) {
    undoConvention();
    ToolNodes& tool = nodes(t);
    tool.hand->setVisible(true);
    selectedTool_ = kNoTool;
    if (t == kLemon) {
        for (eng::Sprite* spare : spareLemons_) spare->setVisible(true);
    } else {
        tool.icon->setVisible(true);
    }
    tool.held->setVisible(false);
    tool.hint->stopAllActions();
    tool.hint->setScale(0.f);
}

void MixerView::arrived(Tool t) {
    ToolNodes& tool = nodes(t);
    tool.hand->stopAllActions();
    tool.hand->setPosition(kParked);
    tool.icon->stopAllActions();  // its pulse
    tool.hint->stopAllActions();
    tool.hint->setScale(0.f);
    selectedTool_ = kNoTool;
}

bool MixerView::meetsZone(const eng::Sprite* held, const eng::Sprite* zone) const {
    return held->getBoundingBox().intersectsRect(zone->getBoundingBox());
}

}  // namespace glimmora
