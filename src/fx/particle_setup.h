// The sparkle burst layer: plays a burst with its sound at a point after a delay — a small one
// when a tool step is done, a large one when a phase is done. At most one burst is pending;
// each leaves the layer once its last particle is gone.
#pragma once

#include <memory>

#include "platform/core/layer.h"

namespace glimmora {

class ParticleSetup : public eng::Layer {
  public:
    static std::shared_ptr<ParticleSetup> create();
    const char* className() const override { return "ParticleSetup"; }
    bool init() override;

    // Stores the kind (true: phase burst, false: tool burst) and the point (this layer's
    // space), and plays the burst delay seconds later. While a burst is pending a new call
    // only replaces the kind and the point: the pending one fires on its first timer.
    void ResetParticle(bool phase, eng::Vec2 point, float delay);
    // The scheduled callback that plays the pending burst.
    void ResetTimer();

    bool inspectFields(eng::FieldInspector& out) const override;

  private:
    bool phase_ = false;
    eng::Vec2 point_;
};

}  // namespace glimmora
