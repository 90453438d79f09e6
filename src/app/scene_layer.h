// The base of every scene layer of the game: the touch point, the switches for touch and the
// back key with their delayed forms, and the scene()/create() skeleton. Leans on eng::Layer
// for input and on the node's scheduler for the delays.
#pragma once

#include <memory>

#include "platform/core/layer.h"

namespace glimmora {

// Back key comes alive this long after a scene's initialisation (seconds).
inline constexpr float kKeyBackDelay = 1.5f;

class SceneLayer : public eng::Layer {
  public:
    void TouchOn();
    void TouchOff();
    // Touch off now; on again t seconds after the latest call (a pending TouchOn is dropped).
    void TouchActiveDelay(float t);
    void Touch_Method(int n);
    void EnabledKeyBack();
    // Before a scene goes: back key and touch off, every timer and action of the layer
    // stopped, every sound effect silenced.
    void stopEverything();

    // The latest touch in this layer's node space (design units).
    eng::Vec2 touchPoint() const { return touchPoint_; }

    // Record the touch point, then hand over to the layer's own handlers.
    void ccTouchesBegan(const eng::TouchSet& touches) override;
    void ccTouchesMoved(const eng::TouchSet& touches) override;
    void ccTouchesEnded(const eng::TouchSet& touches) override;
    void ccTouchesCancelled(const eng::TouchSet& touches) override;

    // Reports the touch point and the two switches; subclasses add theirs after calling it.
    bool inspectFields(eng::FieldInspector& out) const override;

  protected:
    // The touch handlers scenes write; touchPoint() is already up to date when they run.
    virtual void onTouchBegan() {}
    virtual void onTouchMoved() {}
    virtual void onTouchEnded() {}
    virtual void onTouchCancelled() {}

    // Schedules EnabledKeyBack once, kKeyBackDelay seconds from now.
    void scheduleKeyBack();
    // Takes the first touch of the set: window point -> world (director) -> this layer's space.
    void updateTouchPoint(const eng::TouchSet& touches);

    eng::Vec2 touchPoint_;
};

// The layer with every field at its default, initialised; null (the layer destroyed) when its
// initialisation fails.
template <class L>
std::shared_ptr<L> createLayer() {
    auto layer = std::make_shared<L>();
    if (!layer->init()) return nullptr;
    return layer;
}

// A new scene whose only child (z 0) is a new layer of class L.
template <class L>
eng::ScenePtr sceneWith() {
    auto scene = eng::Scene::create();
    if (auto layer = L::create()) scene->addChild(layer, 0);
    return scene;
}

}  // namespace glimmora
