// The game's menu scene. For now it is an empty layer: it builds nothing, shows nothing and
// takes no input, so the splash has somewhere to go until the real menu is built.
#pragma once

#include "app/scene_layer.h"

namespace glimmora {

class Main_screen : public SceneLayer {
  public:
    static eng::ScenePtr scene() { return sceneWith<Main_screen>(); }
    static std::shared_ptr<Main_screen> create() { return createLayer<Main_screen>(); }
    const char* className() const override { return "Main_screen"; }

    bool init() override;
};

}  // namespace glimmora
