// Queues raw input between frames and dispatches it at the start of the next: touches to
// menus first (a claimed touch is swallowed), then to the touch-enabled layers of the running
// scene in the order they registered; the back key and the accelerometer to the layers that
// enabled them. Input that arrives while a transition runs is dropped.
// Layers hear a frame's touches as a phone reports them: those of one phase in one set (began,
// then moved, then ended, then cancelled), and a frame with moves brings one moved set of every
// touch that is down, in the order the touches began, so its first touch is the first finger.
#pragma once

#include <memory>
#include <vector>

#include "platform/input/touch.h"

namespace eng {

class Layer;
class Menu;
class Engine;

class InputDispatcher {
  public:
    explicit InputDispatcher(Engine& engine);
    ~InputDispatcher();

    // Window pixels (origin top left).
    void queueTouch(TouchPhase phase, int id, Vec2 window);
    void queueBack();
    void queueAcceleration(const Acceleration& a);
    // Dispatch everything queued, in order.
    void dispatchQueued();
    size_t queuedCount() const;

    // Registration, done by layers and menus as they enter and leave the stage and as their
    // switches change.
    void addTouchLayer(Layer* l);
    void removeTouchLayer(Layer* l);
    void addKeypadLayer(Layer* l);
    void removeKeypadLayer(Layer* l);
    void addAccelLayer(Layer* l);
    void removeAccelLayer(Layer* l);
    void addMenu(Menu* m);
    void removeMenu(Menu* m);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
