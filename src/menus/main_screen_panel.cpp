// The main screen's settings panel: a gear that fans out share, music, effects and parent
// buttons, the two sound switches (for this process only), the shared screenshot
// "Image_Save.png" and the way to the parent's corner.
#include <string>

#include "app/game_state.h"
#include "app/scaling.h"
#include "bridge/demo_class.h"
#include "menus/main_screen.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"
#include "platform/render/render_texture.h"

namespace glimmora {

namespace {

// Builds the gear menu, fans its buttons out and in, and carries out what each one stands for. A
// tap reaches ActionOnSettingPanel1 through the callback the buttons share, and the tag decides
// whether it goes to the gear, a sound switch, the share sheet or the parent's gate.
// create_SettingPanel1 must run before the other methods, which use gear_ and fan_ without a null
// test. Opening the fan and sharing both disable the buttons and bring them back through one timer
// key, so each can cancel the other's pending timer.
enum PanelTag {
    kGearTag = 1000,
    kShareTag = 1001,
    kMusicTag = 1002,
    kEffectsTag = 1003,
    kParentTag = 1004
};

constexpr eng::Vec2 kMenuPos{0.f, 270.f};
// Every button rests here, in the menu's space, while the panel is closed.
constexpr eng::Vec2 kRestPos{70.f, 711.f};
constexpr float kButtonScaleY = 0.8f;
constexpr int kPanelZ = 500;

// Far outside any window, so a button placed here is not in the picture.
constexpr eng::Vec2 kParked{1e8f, 1e8f};

// Points at the global itself, so that flipping the switch through it changes the setting the rest
// of the game reads.
struct Switch {
    int* value;  // the global: 1 on, 0 off
    const char* on;
    const char* off;
};

// Any tag but the music one yields the effects switch, so call it with the two sound tags only.
Switch switchFor(int tag) {
    if (tag == kMusicTag) return {&music, "Setting_sound-on.png", "Setting_sound-off.png"};
    return {&sfx, "Setting_sound-on_SFX.png", "Setting_sound-off_SFX.png"};
}

constexpr const char* kEnabledPanelKey = "EnabledPanel";

}  // namespace

void Main_screen::create_SettingPanel1() {
    const Scales k = scales();
    auto callback = [this](eng::MenuItem* item) { ActionOnSettingPanel1(item); };
    auto menu = eng::Menu::create();
    menu->setPosition(designPos(kMenuPos.x, kMenuPos.y));
    // Added in this order so the gear is drawn, and hit, on top of the three it hides.
    auto add = [&](const std::string& image, int tag) {
        auto item = eng::MenuItemImage::create(image, image, callback);
        item->setPosition(designPos(kRestPos.x, kRestPos.y));
        item->setScale(k.sx, kButtonScaleY * k.sy);
        menu->addItem(item, 0, tag);
        // The menu owns the item, so the raw pointer is good for as long as the menu lives.
        return item.get();
    };
    const Switch musicSwitch = switchFor(kMusicTag), effectsSwitch = switchFor(kEffectsTag);
    eng::MenuItemImage* share = add("Setting_share.png", kShareTag);
    // The picture follows the global, which may have been switched off on an earlier visit to this
    // screen.
    eng::MenuItemImage* musicButton = add(music == 1 ? musicSwitch.on : musicSwitch.off, kMusicTag);
    eng::MenuItemImage* effects = add(sfx == 1 ? effectsSwitch.on : effectsSwitch.off, kEffectsTag);
    eng::MenuItemImage* parent = add("Setting_parent.png", kParentTag);
    eng::MenuItemImage* gear = add("Setting_setting.png", kGearTag);
    addChild(menu, kPanelZ);
    panelMenu_ = menu.get();
    gear_ = gear;
    // The order sets the place in the open fan: share comes first below the gear and parent last.
    fan_ = {share, musicButton, effects, parent};
    // The four lie under the gear while closed and must not take taps there. The gear is not in
    // fan_ and stays live.
    DisabledPanel();
    panelClosed_ = true;
}

void Main_screen::EnabledPanel() {
    for (eng::MenuItemImage* item : fan_) item->setEnabled(true);
}

void Main_screen::DisabledPanel() {
    for (eng::MenuItemImage* item : fan_) item->setEnabled(false);
}

void Main_screen::ShowSettingPanel1() {
    gear_->setVisible(true);
    for (eng::MenuItemImage* item : fan_) item->setVisible(true);
}

// Changes visibility only; which buttons are enabled stays as it was.
void Main_screen::HideSettingPanel1() {
    gear_->setVisible(false);
    for (eng::MenuItemImage* item : fan_) item->setVisible(false);
}

void Main_screen::playPanelClick() {
    eng::AudioEngine& audio = eng::Engine::current().audio();
    // Zero means no click has been played yet. Stopping the previous one keeps quick taps from
    // piling up sounds.
    if (lastButtonSound_ != 0) audio.stopEffect(lastButtonSound_);
    lastButtonSound_ = audio.playEffect("Other button.mp3");
}

void Main_screen::ActionOnSettingPanel1(eng::MenuItem* item) {
    // Menu taps come in through the callback and not through onTouchBegan, so the panel needs its
    // own test for open popups.
    if (isMultiLanguagePopupOpen || parentPopup_) return;
    switch (item->getTag()) {
        case kGearTag:
            toggleGear();
            break;
        case kMusicTag:
        case kEffectsTag: {
            playPanelClick();
            const Switch sw = switchFor(item->getTag());
            *sw.value = *sw.value == 1 ? 0 : 1;
            // Switching off only mutes: the music track is not stopped, so it can be heard again
            // without being restarted.
            const float volume = *sw.value == 1 ? 1.f : 0.f;
            eng::AudioEngine& audio = eng::Engine::current().audio();
            if (sw.value == &music)
                audio.setBackgroundMusicVolume(volume);
            else
                audio.setEffectsVolume(volume);
            // The cast holds because create_SettingPanel1 gives these tags to MenuItemImage
            // objects only.
            auto* button = static_cast<eng::MenuItemImage*>(item);
            const char* image = *sw.value == 1 ? sw.on : sw.off;
            button->setNormalImage(image);
            // Both pictures change, or the button would show the old state while pressed.
            button->setSelectedImage(image);
            break;
        }
        case kShareTag:
            saveScreenshotAndShare();
            break;
        case kParentTag:
            openParentGate();
            break;
        default:
            break;
    }
}

void Main_screen::toggleGear() {
    const Scales k = scales();
    // Without this, opening the fan and closing it 0.4 s later would leave a timer that enables
    // the buttons at 1 s, when they are back under the gear.
    unschedule(kEnabledPanelKey);
    playPanelClick();
    const eng::Vec2 rest = designPos(kRestPos.x, kRestPos.y);
    if (panelClosed_) {
        panelClosed_ = false;
        DisabledPanel();
        // The buttons come alive once they have fanned out.
        scheduleOnce(
            kEnabledPanelKey, [this](float) { EnabledPanel(); }, 1.f);
        gear_->setScale(k.sx, kButtonScaleY * k.sy);
        const float gearY = gear_->getPositionY();
        for (size_t i = 0; i < fan_.size(); ++i) {
            eng::MenuItemImage* button = fan_[i];
            button->setScale(k.sx, kButtonScaleY * k.sy);
            // Measured after the scale is reset, so the step is the button's resting height. With
            // buttons 80 high and the gear at 711, the four go to 631, 551, 471 and 391.
            const float step = button->getBoundingBox().size.height;
            const eng::Vec2 to{rest.x, gearY - static_cast<float>(i + 1) * step};
            // This easing overshoots the target a little and then settles on it.
            button->runAction(eng::EaseBackOut::create(eng::MoveTo::create(1.f, to)));
        }
        return;
    }
    panelClosed_ = true;
    for (eng::MenuItemImage* button : fan_) {
        // Ends a fan-out that is still running; otherwise two moves would pull the button
        // different ways.
        button->stopAllActions();
        button->setScale(k.sx, kButtonScaleY * k.sy);
        button->setEnabled(false);
        button->runAction(eng::MoveTo::create(1.f, rest));
    }
}

// Hides the controls, draws the scene into a texture, saves it and puts the controls back, all
// within one call. The fan is dead for 2 s from the tap; closing it in that time cancels the
// timer, so the buttons stay disabled until the next opening.
void Main_screen::saveScreenshotAndShare() {
    eng::Engine& engine = eng::Engine::current();
    DisabledPanel();
    unschedule(kEnabledPanelKey);
    scheduleOnce(
        kEnabledPanelKey, [this](float) { EnabledPanel(); }, 2.f);
    demoClass::TesselPromotion_HideMoreButton();
    engine.audio().playEffect("Other button.mp3");

    engine.textures().removeAllTextures();
    const eng::Size win = engine.director().getWinSize();
    auto target =
        eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    target->setPosition(win.width / 2.f, win.height / 2.f);

    // The picture shows the salon, not the buttons.
    playButton_->setPosition(kParked);
    languageButton_->setPosition(kParked);
    HideSettingPanel1();
    // The parent is the scene that holds this layer, so the whole scene is drawn. Without a parent
    // no picture is written.
    if (eng::Node* scene = getParent()) {
        target->drawTree(*scene);
        target->saveToFile("Image_Save.png");
    }
    // These must remain the same rest points that buildButtons uses, since the old positions are
    // not saved.
    playButton_->setPosition(designPos(kPlayPos.x, kPlayPos.y));
    languageButton_->setPosition(designPos(kLanguagePos.x, kLanguagePos.y));
    demoClass::TesselPromotion_ShowMoreButton();
    ShowSettingPanel1();
    demoClass::Open_Share_Sheet();
}

}  // namespace glimmora
