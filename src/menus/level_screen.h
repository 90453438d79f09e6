// The level map: 20 level buttons four to a row, the stars earned on each unlocked level, the
// coin total, a back button to the main screen and a button that opens the language popup.
// Tapping an unlocked level starts the hall with it.
#pragma once

#include <array>

#include "app/scene_layer.h"
#include "platform/core/label.h"
#include "platform/core/sprite.h"

namespace glimmora {

class LevelScreen : public SceneLayer {
  public:
    static constexpr int kLevelCount = 20;
    static constexpr int kStarsPerLevel = 3;

    static eng::ScenePtr scene() { return sceneWith<LevelScreen>(); }
    static std::shared_ptr<LevelScreen> create() { return createLayer<LevelScreen>(); }
    const char* className() const override { return "LevelScreen"; }

    bool init() override;
    void keyBackClicked() override;
    bool inspectFields(eng::FieldInspector& out) const override;

    // Replaces the map with a new hall for SelectedLevel.
    void CallHall();
    void DisplayAdd();

  protected:
    void onTouchBegan() override;

  private:
    void buildLevels(int unlocked);
    void buildTopBar();
    // Stars of levels 1 to lastLevel (none when it is below 1).
    void buildStars(int lastLevel);
    void openLanguagePopup();
    void tapLevel(int level);

    eng::Sprite* background_ = nullptr;
    std::array<eng::Sprite*, kLevelCount> buttons_{};
    std::array<eng::Sprite*, kLevelCount> numberBoxes_{};
    std::array<eng::Label*, kLevelCount> numberLabels_{};
    std::array<std::array<eng::Sprite*, kStarsPerLevel>, kLevelCount> stars_{};
    eng::Sprite* coinBox_ = nullptr;
    eng::Label* coinLabel_ = nullptr;
    eng::Sprite* backButton_ = nullptr;
    eng::Sprite* languageButton_ = nullptr;
    // Levels shown unlocked: EnableLevel held to the 1..20 the map has.
    int unlocked_ = 1;
};

}  // namespace glimmora
