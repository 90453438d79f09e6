// PimpleView's touch handling: what a touch that begins hits (the pimple, the lens, a tray
// icon, the laser target), the lens that opens the close-up, and the dispatch of moves and
// releases to the held tool's rule.
#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "rooms/pimple/pimple_actions.h"
#include "rooms/pimple/pimple_view.h"

namespace glimmora {

using namespace pimple;

namespace {

void playTap() {
    eng::Engine::current().audio().playEffect(kTap);
}

void growHint(eng::Node* hint) {
    hint->runAction(eng::ScaleTo::create(0.1f, kHintShown * scales().s));
}

}  // namespace

const eng::Node* PimpleView::toolInHand() const {
    if (lensHeld_) return lens_;
    return selectedTool_ != kNoTool ? tool(selectedTool_) : nullptr;
}

void PimpleView::onRoomTouchBegan() {
    const eng::Vec2 world = convertToWorldSpace(touchPoint_);
    facePoint_ = faceLayer()->convertToNodeSpace(world);
    trayPoint_ = toolPanel_->convertToNodeSpace(world);

    // Every test runs; only the pimple and the lens exclude each other.
    if (pimpleSpot_->getBoundingBox().containsPoint(facePoint_)) {
        tapPimple();
    } else if (lens_->getBoundingBox().containsPoint(touchPoint_) && available(lens_)) {
        pressLens();
    }
    for (int d = 1; d <= kToolCount; ++d) {
        if (tool(d)->getBoundingBox().containsPoint(trayPoint_) && available(tool(d))) pressTool(d);
    }
    if (laserTarget_->getBoundingBox().containsPoint(touchPoint_) && available(laserTarget_))
        tapLaser();
}

void PimpleView::tapPimple() {
    playTap();
    lens_->setVisible(true);
    lensShadow_->setVisible(false);
    handA_->stopAllActions();
    handA_->setVisible(false);
    handB_->setVisible(true);
    arrows_[kPimpleArrow]->setVisible(true);
    makeAvailable(lens_, true);
}

void PimpleView::pressLens() {
    growHint(startHint_);
    playTap();
    lens_->stopAllActions();
    lensHeld_ = true;
}

void PimpleView::pressTool(int d) {
    selectedTool_ = d;
    if (d == kSuction) {
        suctionParticles_->setPosition(finger(kSuctionParticles));
        suctionParticles_->resetSystem();
    }
    playTap();
    growHint(hint(d));
    for (eng::Sprite* picked : pickedGerms_) picked->setVisible(false);
    firstPressVoice(d);
    if (d == kPicker)
        for (Arrow a : kGermArrows) arrows_[a]->setVisible(true);
}

void PimpleView::onTouchMoved() {
    if (lensHeld_) moveLens();
    // The held tool's rule is evaluated several times per move: the suction counts each time,
    // the rules that let go of the tool on success act once.
    for (int i = 0; i < kEvaluationsPerMove; ++i) stepTool();
}

void PimpleView::moveLens() {
    handB_->setVisible(false);
    // The lens lives in the face layer, yet follows the room's point unconverted.
    lens_->setPosition(finger(kLensFromFinger));
    hideControls();
    skipButton()->setVisible(true);
    if (lens_->getBoundingBox().intersectsRect(pimpleSpot_->getBoundingBox())) openCloseUp();
}

void PimpleView::openCloseUp() {
    handB_->stopAllActions();
    handB_->setPosition(kParked);
    arrows_[kPimpleArrow]->stopAllActions();
    arrows_[kPimpleArrow]->setPosition(kParked);
    arrows_[kOintmentArrow]->setVisible(true);
    lens_->setPosition(kParked);
    faceLayer()->setScale(0.f);
    background()->setTexture("Pimple_bg.png");
    skinLayer_->setScale(1.f);
    toolPanel_->setScale(1.f);
    lensHeld_ = false;
    startHint_->setPosition(kParked);
    showControls();
}

void PimpleView::releaseLens() {
    startHint_->stopAllActions();
    startHint_->setScale(0.f);
    skipButton()->setVisible(true);
    showControls();
    handB_->setVisible(true);
    lensHeld_ = false;
    lens_->setPosition(designPos(kLensHome.x, kLensHome.y));
    lens_->runAction(pulseForever(0.3f, 0.8f, 1.2f));
}

void PimpleView::onTouchEnded() {
    if (lensHeld_) releaseLens();
    release();
}

// A touch the system takes away puts the tool back as a lift would.
void PimpleView::onTouchCancelled() {
    onTouchEnded();
}

void PimpleView::release() {
    switch (selectedTool_) {
        case kOintment:
            releaseOintment();
            break;
        case kSuction:
            releaseSuction();
            break;
        case kSpray:
            releaseSpray();
            break;
        case kPicker:
            releasePicker();
            break;
        default:
            break;
    }
}

void PimpleView::stepTool() {
    switch (selectedTool_) {
        case kOintment:
            moveOintment();
            break;
        case kSuction:
            moveSuction();
            break;
        case kSpray:
            moveSpray();
            break;
        case kPicker:
            movePicker();
            break;
        default:
            break;  // the laser is never held: its target is tapped
    }
}

}  // namespace glimmora
