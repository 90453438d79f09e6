// The language popup: layout, the buttons' taps and the hand-over to a new main screen.
#include "menus/language_selection.h"

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/language_id.h"
#include "app/saved_keys.h"
#include "app/scene_factories.h"
#include "app/window_cover.h"
#include "bridge/demo_class.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {

enum PopupTag { kBackgroundTag = 1000, kCloseTag = 1001 };

struct LanguageButton {
    eng::Vec2 pos;  // design units
    int id;         // language id it selects
};

// Button i shows "Language_i.png".
constexpr LanguageButton kLanguages[LanguageSelection::kLanguageCount] = {
    {{180, 740}, 54},  // zh
    {{380, 740}, 19},  // fr
    {{580, 740}, 10},  // de
    {{180, 570}, 15},  // es
    {{380, 570}, 41},  // ru
    {{580, 570}, 29},  // ko
    {{180, 400}, 26},  // ja
    {{380, 400}, 34},  // nl
    {{580, 400}, 2},   // ar
    {{180, 240}, 21},  // hi
    {{380, 240}, 13},  // en
};

constexpr eng::Vec2 kClosePos{675, 850};
constexpr float kLanguageScale = 0.6f;
// The popup is squeezed to this height about its centre.
constexpr float kPopupScaleY = 0.8f;
// A picked popup goes this far away, out of sight and reach, until the new main screen.
constexpr eng::Vec2 kParked{1e8f, 1e8f};
constexpr float kNavigateDelay = 0.2f;  // seconds

}  // namespace

bool LanguageSelection::init() {
    if (!SceneLayer::init()) return false;
    isMultiLanguagePopupOpen = true;
    demoClass::TesselPromotion_HideMoreButton();
    demoClass::TesselPromotion_ShowHomeScreenPopup(false);
    TouchOn();

    winSize_ = eng::Engine::current().director().getWinSize();
    sx_ = winSize_.width / 768.f;
    sy_ = winSize_.height / 1024.f;
    const float s = (sx_ + sy_) / 2.f;
    const float inset = static_cast<float>(I5_Height);
    auto callback = [this](eng::MenuItem* item) { Button_TouchMethod(item); };
    // One menu per button, placed where the button goes.
    auto addButton = [&](const std::string& image, int tag, eng::Vec2 pos, float scaleX,
                         float scaleY, eng::Menu*& menuOut) {
        auto item = eng::MenuItemImage::create(image, image, callback);
        item->setScale(scaleX, scaleY);
        auto menu = eng::Menu::create();
        menu->addItem(item, 0, tag);
        menu->setPosition(pos.x, pos.y + inset);
        addChild(menu, 0);
        menuOut = menu.get();
        return item.get();
    };

    background_ =
        addButton("Complete_PopupBg.png", kBackgroundTag,
                  {winSize_.width / 2.f, winSize_.height / 2.f}, sx_, sy_, backgroundMenu_);
    auto box = eng::Sprite::create("PopUp_Box.png");
    const eng::Size bg = background_->getContentSize();
    box->setPosition(bg.width / 2.f, bg.height / 2.f + inset);
    background_->addChild(box, 0);
    // The dimmer and its taps reach every edge of the window, squeezed popup or not.
    coverWindow(*background_);

    close_ = addButton("PopUp_Close.png", kCloseTag, {kClosePos.x * sx_, kClosePos.y * sy_}, s, s,
                       closeMenu_);
    for (int i = 0; i < kLanguageCount; ++i) {
        char image[32];
        std::snprintf(image, sizeof image, "Language_%d.png", i);
        const eng::Vec2 pos{kLanguages[i].pos.x * sx_, kLanguages[i].pos.y * sy_};
        languages_[i] =
            addButton(image, i, pos, kLanguageScale * s, kLanguageScale * s, languageMenus_[i]);
    }

    setScaleY(kPopupScaleY);
    return true;
}

void LanguageSelection::Button_TouchMethod(eng::MenuItem* item) {
    const int tag = item->getTag();
    if (tag == kCloseTag)
        close();
    else if (tag >= 0 && tag < kLanguageCount)
        pickLanguage(tag);
    // The background button only keeps taps from what lies beneath.
}

void LanguageSelection::close() {
    isMultiLanguagePopupOpen = false;
    eng::Engine::current().audio().playEffect("Other button.mp3");
    if (isMainScreen) demoClass::TesselPromotion_ShowHomeScreenPopup(true);
    demoClass::TesselPromotion_ShowMoreButton();
    removeFromParent();
}

void LanguageSelection::pickLanguage(int index) {
    eng::Engine::current().audio().playEffect("Other button.mp3");
    useLanguage(kLanguages[index].id);
    picked_ = LanguageID;
    save(kIsLocalAppLanguage, true);
    save(kMyMultiLanguageID, LanguageID);
    // Out of sight and reach, so no second language can be picked before the main screen.
    setPosition(kParked);
    demoClass::TesselPromotion_ShowMoreButton();
    demoClass::My_LanguageCodeIs(LanguageID);
    scheduleOnce(
        "navigate", [this](float) { navigate(); }, kNavigateDelay);
}

void LanguageSelection::navigate() {
    eng::Engine::current().director().replaceScene(scenes::mainScreen());
}

bool LanguageSelection::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("winSize", std::vector<float>{winSize_.width, winSize_.height});
    out.field("sx", sx_);
    out.field("sy", sy_);
    out.field("picked", picked_);
    out.field("background", static_cast<const eng::Node*>(background_));
    out.field("close", static_cast<const eng::Node*>(close_));
    return true;
}

}  // namespace glimmora
