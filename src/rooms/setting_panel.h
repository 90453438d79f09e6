// The settings panel each treatment room lays over itself. Its buttons are parked out of sight
// as soon as the room has built it, so nothing of it can be seen or touched in a room; the
// rooms only hide and show it around a held tool.
#pragma once

#include <memory>

#include "app/scene_layer.h"
#include "platform/core/menu.h"

namespace glimmora {

class SettingPanel : public SceneLayer {
  public:
    static std::shared_ptr<SettingPanel> create() { return createLayer<SettingPanel>(); }
    const char* className() const override { return "SettingPanel"; }
    bool init() override;

    // Parks the settings, menu, music, effects and share buttons far away.
    void Hide_Buttons();
    // Every button invisible.
    void HideSettingPanel();
    // The settings, previous, next and replay buttons visible again (and the four others when
    // the panel is open, which it never is in a room). Moves nothing back into view.
    void ShowSettingPanel();

    // The previous button, which every room shrinks to nothing.
    eng::MenuItemImage* previousButton() const { return previous_; }

    bool inspectFields(eng::FieldInspector& out) const override;

  private:
    eng::MenuItemImage* settings_ = nullptr;
    eng::MenuItemImage* menu_ = nullptr;
    eng::MenuItemImage* music_ = nullptr;
    eng::MenuItemImage* effects_ = nullptr;
    eng::MenuItemImage* share_ = nullptr;
    eng::MenuItemImage* next_ = nullptr;
    eng::MenuItemImage* previous_ = nullptr;
    eng::MenuItemImage* replay_ = nullptr;
    bool panelOpen_ = false;
};

}  // namespace glimmora
