// Layers register their input switches with the dispatcher only while on stage, so a layer
// of a suspended or removed scene never hears a touch.
#include "platform/core/layer.h"

#include <algorithm>

#include "platform/engine.h"

namespace eng {

Layer::Layer() {
    addKind(kKind);
    ignoreAnchorForPosition_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::currentDesignSize();
}

Layer::~Layer() {
    if (Engine* e = Engine::currentOrNull()) {
        InputDispatcher& in = e->input();
        in.removeTouchLayer(this);
        in.removeKeypadLayer(this);
        in.removeAccelLayer(this);
    }
}

void Layer::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    syncRegistration(isRunning());
}

void Layer::setKeypadEnabled(bool on) {
    keypadEnabled_ = on;
    syncRegistration(isRunning());
}

void Layer::setAccelerometerEnabled(bool on) {
    accelEnabled_ = on;
    syncRegistration(isRunning());
}

void Layer::syncRegistration(bool onStage) {
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    InputDispatcher& in = e->input();
    if (onStage && touchEnabled_)
        in.addTouchLayer(this);
    else
        in.removeTouchLayer(this);
    if (onStage && keypadEnabled_)
        in.addKeypadLayer(this);
    else
        in.removeKeypadLayer(this);
    if (onStage && accelEnabled_)
        in.addAccelLayer(this);
    else
        in.removeAccelLayer(this);
}

void Layer::onEnter() {
    // A layer registers before its children, so a parent hears touches before the layers
    // it holds.
    syncRegistration(true);
    Node::onEnter();
}

void Layer::onExit() {
    syncRegistration(false);
    Node::onExit();
}

Scene::Scene() {
    addKind(kKind);
    ignoreAnchorForPosition_ = true;
    anchor_ = {0.5f, 0.5f};
    contentSize_ = Director::currentDesignSize();
}

const char* Scene::layerClassName() const {
    const Node* first = nullptr;
    for (const NodePtr& c : getChildren()) {
        if (!nodeCast<Layer>(c.get())) continue;
        if (!first || c->getOrderOfArrival() < first->getOrderOfArrival()) first = c.get();
    }
    return first ? first->className() : className();
}

}  // namespace eng
