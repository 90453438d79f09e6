// The level scene, still a stand-in: an empty layer, so the level map and the rooms have a
// hall to go to until the real one is built.
#pragma once

#include "app/scene_layer.h"

namespace glimmora {

class Hall : public SceneLayer {
  public:
    static eng::ScenePtr scene() { return sceneWith<Hall>(); }
    static std::shared_ptr<Hall> create() { return createLayer<Hall>(); }
    const char* className() const override { return "Hall"; }

    bool init() override;
};

}  // namespace glimmora
