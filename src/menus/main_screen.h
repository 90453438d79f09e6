// The game's menu: an animated salon scene with the title, a play button to the level map, a
// language button that opens the language popup and a small settings panel (music, effects,
// share) in the top-left corner. It plays the menu music and the title voice.
#pragma once

#include <array>

#include "app/scene_layer.h"
#include "menus/exit_question.h"
#include "platform/core/menu.h"
#include "platform/core/node_ref.h"
#include "platform/core/sprite.h"

namespace glimmora {

class Main_screen : public SceneLayer {
  public:
    static eng::ScenePtr scene() { return sceneWith<Main_screen>(); }
    static std::shared_ptr<Main_screen> create() { return createLayer<Main_screen>(); }
    const char* className() const override { return "Main_screen"; }

    bool init() override;
    void keyBackClicked() override;
    bool inspectFields(eng::FieldInspector& out) const override;

    // Idle loops of the language and play buttons, from the values they have when it runs.
    void Effect();
    void create_SettingPanel1();
    // Menu callback of the four panel buttons (gear, share, music, effects by tag).
    void ActionOnSettingPanel1(eng::MenuItem* item);
    // Share, music and effects buttons on / off.
    void EnabledPanel();
    void DisabledPanel();
    // All four panel buttons shown / hidden.
    void ShowSettingPanel1();
    void HideSettingPanel1();
    void showCustomPopup();
    void EntrySound();
    void TitleEnable();

    // Where the play and language buttons rest (design units).
    static constexpr eng::Vec2 kPlayPos{381.028f, 101.795f};
    static constexpr eng::Vec2 kLanguagePos{712.456f, 78.844f};

  protected:
    void onTouchBegan() override;

  private:
    void buildCharacter();
    void buildProps();
    void buildButtons();
    void buildTitle();
    void openLanguagePopup();
    // The fan's parent button: the gate, and once it is passed the parent's corner.
    void openParentGate();
    void openParentCorner();
    void tapTitle();
    void toggleGear();
    void saveScreenshotAndShare();
    // Stops the last panel sound and plays the click, remembering its id.
    void playPanelClick();

    eng::Sprite* title_ = nullptr;
    eng::Sprite* playButton_ = nullptr;
    eng::Sprite* languageButton_ = nullptr;
    // True while the title's tap animation runs (and the title voice with it).
    bool titleBusy_ = false;

    // Panel buttons in the order they are added: share, music, effects, parent, gear (on top).
    eng::Menu* panelMenu_ = nullptr;
    eng::MenuItemImage* gear_ = nullptr;
    std::array<eng::MenuItemImage*, 4> fan_{};  // share, music, effects, parent
    bool panelClosed_ = true;
    unsigned lastButtonSound_ = 0;  // effect id

    // The parent's gate or corner while one is open: nothing beneath reacts meanwhile.
    eng::NodeRef<SceneLayer> parentPopup_;
    eng::NodeRef<ExitQuestion> exitQuestion_;

    eng::Layer* particles_ = nullptr;   // also play_particle
    eng::Layer* decoration_ = nullptr;  // holds the character
};

}  // namespace glimmora
