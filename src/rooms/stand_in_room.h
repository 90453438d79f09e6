// A stand-in treatment room: only a Done button that pops back to the hall. It stands in for
// every room that is not built yet, so the hall's hand-over can be played end to end.
#pragma once

#include "app/scene_layer.h"
#include "platform/core/menu.h"

namespace glimmora {

class StandInRoom : public SceneLayer {
  public:
    static eng::ScenePtr scene() { return sceneWith<StandInRoom>(); }
    static std::shared_ptr<StandInRoom> create() { return createLayer<StandInRoom>(); }
    const char* className() const override { return "StandInRoom"; }

    bool init() override;

  private:
    void done();
    eng::Menu* menu_ = nullptr;
};

}  // namespace glimmora
