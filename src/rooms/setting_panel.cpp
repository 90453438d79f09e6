// SettingPanel: eight one-image buttons in one menu, squeezed and lifted like the main screen's
// panel. None of them has a handler: in a room every button lies outside the screen or has no
// size, so no touch can ever reach one.
#include "rooms/setting_panel.h"

#include "app/game_state.h"
#include "app/scaling.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {

// Far enough that no screen size ever shows it.
constexpr float kFarAway = 100000000.f;

}  // namespace

bool SettingPanel::init() {
    if (!SceneLayer::init()) return false;
    TouchOn();
    isMultiLanguagePopupOpen = false;

    const Scales k = scales();
    // The menu's order, which is also their drawing order.
    struct Entry {
        eng::MenuItemImage** slot;
        const char* image;
        int tag;
        float x, y;
        bool afterInset, startsShown, sized;
    };
    const Entry entries[] = {
        {&menu_, "Setting_menu.png", 1001, 199, 711, false, false, true},
        {&music_, music == 1 ? "Setting_sound-on.png" : "Setting_sound-off.png", 1002, 199, 711,
         false, false, true},
        {&effects_, sfx == 1 ? "Setting_sound-on_SFX.png" : "Setting_sound-off_SFX.png", 1003, 199,
         711, false, false, true},
        {&share_, "Setting_share.png", 1004, 199, 711, false, false, true},
        {&settings_, "Setting_setting.png", 1000, 199, 711, false, true, true},
        {&next_, "Setting_next.png", 5000, 1124, 711, true, true, true},
        {&previous_, "Setting_prev.png", 5001, kFarAway, kFarAway, false, true, true},
        {&replay_, "rply.png", 5002, 1024, 711, true, true, false},
    };

    auto menu = eng::Menu::create();
    for (const Entry& e : entries) {
        auto item = eng::MenuItemImage::create(e.image, e.image);
        item->setTag(e.tag);
        item->setScale(e.sized ? k.s : 0.f);
        item->setPosition(designPos(e.x + (e.afterInset ? 2 * I5_Width : 0), e.y));
        if (!e.startsShown) {
            item->setEnabled(false);
            item->setVisible(false);
        }
        *e.slot = item.get();
        menu->addItem(item);
    }
    menu->setPosition(-150.f - static_cast<float>(I5_Width), 5.f);
    addChild(menu);
    panelOpen_ = false;

    // The panel sits higher and flatter than the screen it covers.
    setScaleY(k.sy * 0.85f);
    setPositionY(270.f);
    return true;
}

void SettingPanel::Hide_Buttons() {
    for (eng::MenuItemImage* b : {settings_, menu_, music_, effects_, share_})
        b->setPosition(kFarAway, kFarAway);
}

void SettingPanel::HideSettingPanel() {
    for (eng::MenuItemImage* b :
         {settings_, menu_, music_, effects_, share_, previous_, next_, replay_})
        b->setVisible(false);
}

void SettingPanel::ShowSettingPanel() {
    settings_->setVisible(true);
    if (panelOpen_) {
        for (eng::MenuItemImage* b : {menu_, music_, effects_, share_}) b->setVisible(true);
    }
    for (eng::MenuItemImage* b : {previous_, next_, replay_}) b->setVisible(true);
}

bool SettingPanel::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("panelOpen", panelOpen_);
    return true;
}

}  // namespace glimmora
