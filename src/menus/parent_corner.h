// The parent's corner, behind the parent's gate: the four options a parent sets for a young or
// slow player, each a picture that shows whether it is on (in colour, with a tick) or off (faded,
// with a cross); a tap on it switches it and saves it at once. The tick below closes the corner.
#pragma once

#include <array>

#include "app/comfort_options.h"
#include "app/scene_layer.h"
#include "platform/core/menu.h"
#include "platform/core/sprite.h"

namespace glimmora {

class ParentCorner : public SceneLayer {
  public:
    static std::shared_ptr<ParentCorner> create() { return createLayer<ParentCorner>(); }
    const char* className() const override { return "ParentCorner"; }

    bool init() override;
    bool inspectFields(eng::FieldInspector& out) const override;

    void toggle(Comfort c);
    void close();

  private:
    void show(Comfort c);

    std::array<eng::MenuItemImage*, kComfortCount> options_{};
    std::array<eng::Sprite*, kComfortCount> badges_{};
    eng::MenuItemImage* done_ = nullptr;
};

}  // namespace glimmora
