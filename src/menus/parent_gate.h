// The gate before the parent's corner: a padlock in an empty ring of beads. Holding one finger
// still on the padlock fills the ring bead by bead over three seconds; lifting it, moving it away,
// or a second finger empties the ring again. Taps and short presses, a child's or by chance, never
// pass it. A cross closes it. Wordless: a parent reads the ring, a child sees a lock.
#pragma once

#include <array>
#include <functional>

#include "app/scene_layer.h"
#include "platform/core/menu.h"
#include "platform/core/sprite.h"

namespace glimmora {

class ParentGate : public SceneLayer {
  public:
    static std::shared_ptr<ParentGate> create() { return createLayer<ParentGate>(); }
    const char* className() const override { return "ParentGate"; }

    static constexpr int kBeads = 12;
    static constexpr float kHoldSeconds = 3.f;
    // The finger may tremble this far (design units) from where it came down.
    static constexpr float kStillRadius = 30.f;

    bool init() override;
    bool inspectFields(eng::FieldInspector& out) const override;

    // Runs once the ring is full, after the gate has gone.
    void setOnPassed(std::function<void()> passed) { onPassed_ = std::move(passed); }
    // The cross: the gate goes, nothing opens.
    void close();

    void ccTouchesBegan(const eng::TouchSet& touches) override;

  protected:
    void onTouchBegan() override;
    void onTouchMoved() override;
    void onTouchEnded() override;
    void onTouchCancelled() override;

  private:
    void startHold();
    void stopHold();
    void tick(float dt);
    void showBeads(int lit);

    eng::Sprite* lock_ = nullptr;
    std::array<eng::Sprite*, kBeads> beads_{};
    eng::MenuItemImage* cross_ = nullptr;
    bool holding_ = false;
    float heldFor_ = 0.f;  // seconds of the hold under way
    int lit_ = 0;
    eng::Vec2 holdAt_;
    std::function<void()> onPassed_;
};

}  // namespace glimmora
