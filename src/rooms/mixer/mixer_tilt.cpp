// MixerView's tilt by touch, the parent's option for devices and desktops without a tilt sensor:
// while the bottle or the jar waits on its place for its pour, two arrows beside it turn it, a
// step at each press and on while held, and dragging it sideways turns it too. The turn goes the
// way the sensor's does, through the same per-frame tilt test, which pours at -75 degrees.
#include "app/comfort_options.h"
#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "rooms/mixer/mixer_view.h"

namespace glimmora {

using namespace mixer;

namespace {

constexpr const char* kArrowImages[2] = {"Tilt_left.png", "Tilt_right.png"};
// Beside the bottle's place and below the jar's (design units).
constexpr Vec2 kBottleArrows[2] = {{462, 720}, {668, 720}};
constexpr Vec2 kJarArrows[2] = {{452, 560}, {640, 560}};
constexpr float kArrowStep = 25.f;           // degrees at each press
constexpr float kArrowTurnPerSecond = 60.f;  // on while the arrow is held
constexpr float kDragTurnPerUnit = 0.6f;     // degrees for each design unit sideways
constexpr int kArrowZ = kTiltHintZ;
constexpr const char* kTiltKey = "touchTilt";

}  // namespace

void MixerView::buildTouchTilt() {
    tiltByTouch_ = comfortOn(Comfort::TiltByTouch);
    if (!tiltByTouch_) return;
    for (int i = 0; i < 2; ++i) {
        auto arrow = eng::Sprite::create(kArrowImages[i]);
        arrow->setScale(scales().s);
        arrow->setVisible(false);
        addChild(arrow, kArrowZ);
        tiltArrows_[static_cast<size_t>(i)] = arrow.get();
    }
    schedule(kTiltKey, [this](float dt) { touchTiltFrame(dt); });
}

eng::Sprite* MixerView::waitingToPour() const {
    // The sensor is on from a placing until its pour: the bottle first, then the jar.
    if (!isAccelerometerEnabled()) return nullptr;
    if (!oilPoured_) return bottleTiltLocked_ ? nullptr : nodes(kOil).held;
    if (!honeyPoured_) return jarTiltLocked_ ? nullptr : nodes(kHoney).held;
    return nullptr;
}

void MixerView::turnByTouch(float degrees) {
    if (eng::Sprite* bottle = waitingToPour()) bottle->setRotation(bottle->getRotation() + degrees);
}

bool MixerView::touchTiltBegan() {
    eng::Sprite* bottle = tiltByTouch_ ? waitingToPour() : nullptr;
    if (bottle == nullptr) return false;
    for (int i = 0; i < 2; ++i) {
        if (!tiltArrows_[static_cast<size_t>(i)]->getBoundingBox().containsPoint(touchPoint_))
            continue;
        arrowHeld_ = i == 0 ? -1 : 1;
        turnByTouch(static_cast<float>(arrowHeld_) * kArrowStep);
        return true;
    }
    if (!bottle->getBoundingBox().containsPoint(touchPoint_)) return false;
    bottleDragged_ = true;
    dragFromX_ = touchPoint_.x;
    dragFromTurn_ = bottle->getRotation();
    return true;
}

bool MixerView::touchTiltMoved() {
    if (!bottleDragged_) return false;
    if (eng::Sprite* bottle = waitingToPour())
        bottle->setRotation(dragFromTurn_ + (touchPoint_.x - dragFromX_) * kDragTurnPerUnit);
    return true;
}

void MixerView::touchTiltEnded() {
    arrowHeld_ = 0;
    bottleDragged_ = false;
}

void MixerView::touchTiltFrame(float dt) {
    eng::Sprite* bottle = waitingToPour();
    const Vec2* at = bottle == nodes(kOil).held ? kBottleArrows : kJarArrows;
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* arrow = tiltArrows_[static_cast<size_t>(i)];
        arrow->setVisible(bottle != nullptr);
        arrow->setPosition(designPos(at[i].x, at[i].y));
    }
    if (bottle == nullptr) {
        touchTiltEnded();
        return;
    }
    if (arrowHeld_ != 0) turnByTouch(static_cast<float>(arrowHeld_) * kArrowTurnPerSecond * dt);
}

}  // namespace glimmora
