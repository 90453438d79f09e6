// The language popup that the main screen and the level screen add over themselves: eleven
// language buttons, a close button and a full-screen background button that swallows every
// other tap. A picked language is stored as the player's choice and the menu restarts on a new
// main screen in that language.
#pragma once

#include <array>

#include "app/scene_layer.h"
#include "platform/core/menu.h"

namespace glimmora {

class LanguageSelection : public SceneLayer {
  public:
    static constexpr int kLanguageCount = 11;

    static eng::ScenePtr scene() { return sceneWith<LanguageSelection>(); }
    static std::shared_ptr<LanguageSelection> create() { return createLayer<LanguageSelection>(); }
    const char* className() const override { return "LanguageSelection"; }

    bool init() override;
    bool inspectFields(eng::FieldInspector& out) const override;

    // The callback of every button of the popup, by the item's tag.
    void Button_TouchMethod(eng::MenuItem* item);
    // Restarts the menu on a new main screen.
    void navigate();

  private:
    void pickLanguage(int index);
    void close();

    eng::Size winSize_;  // design units
    float sx_ = 0.f, sy_ = 0.f;
    eng::MenuItemImage* background_ = nullptr;
    eng::Menu* backgroundMenu_ = nullptr;
    eng::MenuItemImage* close_ = nullptr;
    eng::Menu* closeMenu_ = nullptr;
    std::array<eng::MenuItemImage*, kLanguageCount> languages_{};
    std::array<eng::Menu*, kLanguageCount> languageMenus_{};
    int picked_ = -1;  // language id picked, -1 until then
};

}  // namespace glimmora
