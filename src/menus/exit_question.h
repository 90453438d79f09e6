// The question before the game closes, where the back key closes it by mistake (the desktop's
// Escape): a door standing open, a tick that leaves through the Java side's exit flow and a cross
// that stays. Pictures only. A full-screen dim under them keeps taps from what lies beneath.
#pragma once

#include "app/scene_layer.h"
#include "platform/core/menu.h"
#include "platform/core/node_ref.h"

namespace glimmora {

class ExitQuestion : public SceneLayer {
  public:
    static std::shared_ptr<ExitQuestion> create() { return createLayer<ExitQuestion>(); }
    const char* className() const override { return "ExitQuestion"; }

    bool init() override;
    bool inspectFields(eng::FieldInspector& out) const override;

    // The back key of a scene whose back key leaves the game (the splash, the main screen):
    // where the platform asks first, opens the question over `host`, or closes it when it is
    // open; elsewhere hands over to the Java side's exit flow at once, as it always did.
    static void backKey(eng::Node& host, eng::NodeRef<ExitQuestion>& question);

    void leave();
    void stay();

  private:
    eng::MenuItemImage* yes_ = nullptr;
    eng::MenuItemImage* no_ = nullptr;
};

}  // namespace glimmora
