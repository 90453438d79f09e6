// Touch point and input switches shared by the game's scene layers.
#include "app/scene_layer.h"

#include <vector>

#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {
// Turns raw touch sets into one point in the layer's own space and switches touch and the back key
// on or off, at once or after a delay. The touch callbacks store the point first and then run the
// scene's handler. The delayed switches are keyed timers on the layer itself, so stopping its
// timers cancels them too.
constexpr const char* kTouchOnKey = "TouchOn";
constexpr const char* kKeyBackKey = "EnabledKeyBack";
}  // namespace

void SceneLayer::TouchOn() {
    setTouchEnabled(true);
}

void SceneLayer::TouchOff() {
    setTouchEnabled(false);
}

void SceneLayer::TouchActiveDelay(float t) {
    TouchOff();
    // A pending timer would keep its old countdown, so drop it before scheduling anew.
    unschedule(kTouchOnKey);
    // Calls with 2 seconds at time 0 and again at time 1 bring touch back at 3, not at 2.
    scheduleOnce(
        kTouchOnKey, [this](float) { TouchOn(); }, t);
}

void SceneLayer::Touch_Method(int n) {
    TouchActiveDelay(static_cast<float>(n));
}

void SceneLayer::EnabledKeyBack() {
    setKeypadEnabled(true);
}

void SceneLayer::stopEverything() {
    setKeypadEnabled(false);
    TouchOff();
    // Also drops a pending TouchOn or EnabledKeyBack, which would otherwise turn input on again
    // after the switches above.
    unscheduleAllSelectors();
    stopAllActions();
    eng::Engine::current().audio().stopAllEffects();
}

void SceneLayer::scheduleKeyBack() {
    scheduleOnce(
        kKeyBackKey, [this](float) { EnabledKeyBack(); }, kKeyBackDelay);
}

void SceneLayer::updateTouchPoint(const eng::TouchSet& touches) {
    // With no usable touch the previous point stays, and the caller still runs its handler with
    // it.
    if (touches.empty() || touches.front() == nullptr) return;
    const eng::Vec2 world =
        eng::Engine::current().director().convertToGL(touches.front()->getLocationInView());
    touchPoint_ = convertToNodeSpace(world);
}

void SceneLayer::ccTouchesBegan(const eng::TouchSet& touches) {
    updateTouchPoint(touches);
    onTouchBegan();
}

void SceneLayer::ccTouchesMoved(const eng::TouchSet& touches) {
    updateTouchPoint(touches);
    onTouchMoved();
}

void SceneLayer::ccTouchesEnded(const eng::TouchSet& touches) {
    updateTouchPoint(touches);
    onTouchEnded();
}

void SceneLayer::ccTouchesCancelled(const eng::TouchSet& touches) {
    updateTouchPoint(touches);
    onTouchCancelled();
}

bool SceneLayer::inspectFields(eng::FieldInspector& out) const {
    out.field("touchPoint", std::vector<float>{touchPoint_.x, touchPoint_.y});
    out.field("touchEnabled", isTouchEnabled());
    out.field("keyBackEnabled", isKeypadEnabled());
    return true;
}

}  // namespace glimmora
