// Layers (input receivers) and scenes (the roots the director runs). A layer takes touches as
// sets, the back key and the accelerometer, each switchable; switching only takes effect for
// dispatch while the layer is on stage.
#pragma once

#include "platform/core/node.h"
#include "platform/input/touch.h"

namespace eng {

class FieldInspector;

class Layer : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::Layer;
    Layer();
    ~Layer() override;
    static std::shared_ptr<Layer> create() { return std::make_shared<Layer>(); }
    const char* className() const override { return "Layer"; }

    // Layers' own initialisation: true on success. Game layers call it first from theirs.
    virtual bool init() { return true; }

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setKeypadEnabled(bool on);  // the back key
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setAccelerometerEnabled(bool on);
    bool isAccelerometerEnabled() const { return accelEnabled_; }

    virtual void ccTouchesBegan(const TouchSet&) {}
    virtual void ccTouchesMoved(const TouchSet&) {}
    virtual void ccTouchesEnded(const TouchSet&) {}
    virtual void ccTouchesCancelled(const TouchSet&) {}
    virtual void keyBackClicked() {}
    virtual void didAccelerate(const Acceleration&) {}

    // The game fields this layer keeps, for inspection by tools (the driver's "layers").
    // A layer that reports fields returns true.
    virtual bool inspectFields(FieldInspector&) const { return false; }

    void onEnter() override;
    void onExit() override;

  private:
    void syncRegistration(bool onStage);
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool accelEnabled_ = false;
};

class Scene : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::Scene;
    Scene();
    static std::shared_ptr<Scene> create() { return std::make_shared<Scene>(); }
    const char* className() const override { return "Scene"; }
    // The class of the scene's first layer child, which names the scene ("Hall"); the node's
    // own class when it has none.
    virtual const char* layerClassName() const;
};

using LayerPtr = std::shared_ptr<Layer>;
using ScenePtr = std::shared_ptr<Scene>;

}  // namespace eng
