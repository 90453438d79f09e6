// The level map: layout from the saved progress, the taps on back, language and the levels,
// and the back key.
#include "menus/level_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_state.h"
#include "app/saved_keys.h"
#include "app/scaling.h"
#include "app/scene_factories.h"
#include "app/text_look.h"
#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "menus/language_selection.h"
#include "platform/actions/actions.h"
#include "platform/director/transition.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {

// Button centres, level 1 first: four to a row, top to bottom.
constexpr eng::Vec2 kLevelPos[LevelScreen::kLevelCount] = {
    {102, 781}, {289, 781}, {478, 781}, {665, 782},  // 1 to 4
    {102, 600}, {289, 600}, {477, 600}, {664, 600},  // 5 to 8
    {102, 421}, {289, 421}, {478, 421}, {664, 422},  // 9 to 12
    {102, 239}, {289, 239}, {477, 239}, {665, 240},  // 13 to 16
    {101, 59},  {290, 60},  {478, 60},  {666, 61},   // 17 to 20
};
// In the button's own space.
constexpr eng::Vec2 kStarPos[LevelScreen::kStarsPerLevel] = {{37, 120}, {85, 126}, {132, 119}};
// The number sits this far below its button's centre, in design units: level 1's button is at 781,
// its box at 746.
constexpr float kNumberBoxDrop = 35.f;

// Opacity doubles as the lock state: only a bright button takes a tap.
constexpr uint8_t kLocked = 150;
constexpr uint8_t kUnlocked = 255;

constexpr float kTopBarY = 968.f;  // plus twice the vertical inset
constexpr float kCoinX = 384.f, kBackX = 72.f, kLanguageX = 150.f;
constexpr float kLanguageScale = 0.8f;

// The map is squeezed to this height; the background is stretched so it still fills the screen.
constexpr float kLayerScaleY = 0.85f;
constexpr float kBackgroundScaleY = 1.35f;
constexpr int kPopupZ = 10000000;

constexpr const char* kClick = "Other button.mp3";

// The longest int, -2147483648, takes 11 characters and the closing zero, so 16 bytes hold any
// value.
std::string decimal(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

std::string starImage(int n) {
    char image[16];
    std::snprintf(image, sizeof image, "star_%d.png", n);
    return image;
}

}  // namespace

// The saved values are read before anything is built, because the build methods take them from the
// globals and from unlocked_. buildLevels must come first of the three: buildStars hangs its
// sprites on the buttons, and the stretch below needs background_.
bool LevelScreen::init() {
    if (!SceneLayer::init()) return false;
    // LanguageSelection::close brings the home screen popup back only while this is true, so
    // closing the language popup over the map leaves it hidden.
    isMainScreen = false;
    TouchActiveDelay(0.f);
    scheduleOnce(
        "DisplayAdd", [this](float) { DisplayAdd(); }, 1.f);

    // buildTopBar prints this global in the coin box, so it has to be loaded by then.
    CountCoincollect = load(kCoinCollect);
    save(kCoinCollect, CountCoincollect);
    EnableLevel = load(kEnableLevel);
    // A fresh install reads 0; only the game's own values can be shown, so a damaged
    // negative one is repaired the same way. The global keeps what was read for this visit.
    if (EnableLevel < 1) save(kEnableLevel, 1);
    // After the last level is won the key reads one past the map: all 20 are open.
    unlocked_ = std::clamp(EnableLevel, 1, kLevelCount);

    buildLevels(unlocked_);
    buildTopBar();
    // Takes the value as read, not unlocked_: a fresh install's 0 opens level 1 but looks up no
    // stars, while 21 is cut to 20 so that the star table isn't overrun.
    buildStars(std::min(EnableLevel, kLevelCount));

    // Multiplies the scale buildLevels has set. With the layer's own squeeze the background ends
    // at 1.35 x 0.85, about 1.15 of its plain height, so it still reaches past both edges.
    background_->setScaleY(kBackgroundScaleY * background_->getScaleY());
    setScaleY(kLayerScaleY);

    demoClass::TesselPromotion_ShowHomeScreenPopup(false);
    GoogleAnalytics::sendScreen("Glimmora_LevelScreen");
    scheduleKeyBack();
    return true;
}

// Box and number are children of the layer, not of the button, so each gets its own position and
// scale, and the bounce in tapLevel moves neither. They are added after their button at the same
// z.
void LevelScreen::buildLevels(int unlocked) {
    const Scales k = scales();
    const eng::Size win = My_ScreenSize;
    auto background = eng::Sprite::create("LevelScreenBackground.png");
    background->setPosition(win.width / 2.f, win.height / 2.f);
    background->setScale(k.sx, k.sy);
    addChild(background, 0);
    background_ = background.get();

    for (int i = 0; i < kLevelCount; ++i) {
        // i counts from 0 and levels from 1: with unlocked at 3, i of 0 to 2 is bright, which is
        // levels 1 to 3.
        const uint8_t opacity = i < unlocked ? kUnlocked : kLocked;
        auto button = eng::Sprite::create("Level_pop_up.png");
        button->setPosition(designPos(kLevelPos[i].x, kLevelPos[i].y));
        button->setScale(k.sx, k.sy);
        button->setOpacity(opacity);
        addChild(button, 0);
        buttons_[i] = button.get();

        auto box = eng::Sprite::create("Level_number_Box.png");
        box->setPosition(designPos(kLevelPos[i].x, kLevelPos[i].y - kNumberBoxDrop));
        box->setScale(k.sx, k.sy);
        box->setOpacity(opacity);
        addChild(box, 0);
        numberBoxes_[i] = box.get();

        // White with the dark edge: the box's colour alone would not carry it.
        auto number = boardText(decimal(i + 1), "Arial", 35);
        number->setPosition(box->getPosition());
        number->setScale(k.sx, k.sy);
        addChild(number, 0);
        numberLabels_[i] = number.get();
    }
}

void LevelScreen::buildTopBar() {
    const Scales k = scales();
    const float y = kTopBarY + 2.f * static_cast<float>(I5_Height);

    auto coinBox = eng::Sprite::create("CoinBox1.png");
    coinBox->setPosition(designPos(kCoinX, y));
    coinBox->setScale(k.sx, k.sy);
    addChild(coinBox, 0);
    coinBox_ = coinBox.get();
    auto coins = eng::Label::create(decimal(CountCoincollect), "Arial", 30);
    const eng::Size box = coinBox->getContentSize();
    // The label is the box's child, so its position is in the box's own space and it takes on the
    // box's scale.
    coins->setPosition(box.width / 2.f, box.height / 2.f);
    coins->setColor(eng::kBlack);
    coinBox->addChild(coins, 0);
    coinLabel_ = coins.get();

    auto back = eng::Sprite::create("Setting_prev.png");
    back->setPosition(designPos(kBackX, y));
    back->setScale(k.sx, k.sy);
    addChild(back, 0);
    backButton_ = back.get();

    auto language = eng::Sprite::create("Main_screen_mulity.png");
    language->setPosition(designPos(kLanguageX, y));
    language->setScale(kLanguageScale * k.sx, kLanguageScale * k.sy);
    addChild(language, 0);
    languageButton_ = language.get();
}

// Creates all 20 x 3 stars hidden, then shows the earned ones from the first up. As children of
// the buttons they scale with them. A lastLevel of 0 or less shows none.
void LevelScreen::buildStars(int lastLevel) {
    for (int i = 0; i < kLevelCount; ++i) {
        for (int n = 0; n < kStarsPerLevel; ++n) {
            auto star = eng::Sprite::create(starImage(n + 1));
            star->setPosition(kStarPos[n]);
            star->setVisible(false);
            buttons_[i]->addChild(star, 0);
            stars_[i][n] = star.get();
        }
    }
    // Stars of locked levels stay hidden, whatever their keys hold.
    for (int level = 1; level <= lastLevel; ++level) {
        // The clamp keeps a damaged key inside the row of three: a saved 5 shows three stars, a
        // negative value none.
        const int earned = std::clamp(load(kStarCount, level), 0, kStarsPerLevel);
        for (int n = 0; n < earned; ++n) stars_[level - 1][n]->setVisible(true);
    }
}

void LevelScreen::DisplayAdd() {
    demoClass::TesselPromotion_ShowMoreButton();
    demoClass::ShowFullScreenAd();
}

// Tests the back button, then the language button, then the levels, and returns at the first hit,
// so one touch starts one thing. A touch on a locked level matches no branch and is dropped.
void LevelScreen::onTouchBegan() {
    eng::Engine& engine = eng::Engine::current();
    const eng::Vec2 p = touchPoint_;
    const Scales k = scales();
    if (backButton_->getBoundingBox().containsPoint(p)) {
        demoClass::TesselPromotion_HideMoreButton();
        engine.audio().playEffect(kClick);
        backButton_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.9f * k.s),
                                                     eng::ScaleTo::create(0.2f, k.s)));
        engine.director().replaceScene(eng::TransitionFade::create(1.5f, scenes::mainScreen()));
        return;
    }
    // The button's bounce lasts a second in all; while it runs, another tap can't open a second
    // popup.
    if (languageButton_->getBoundingBox().containsPoint(p) &&
        languageButton_->getNumberOfRunningActions() == 0) {
        openLanguagePopup();
        return;
    }
    for (int i = 0; i < kLevelCount; ++i) {
        if (buttons_[i]->getBoundingBox().containsPoint(p) &&
            buttons_[i]->getOpacity() == kUnlocked) {
            tapLevel(i + 1);
            return;
        }
    }
}

void LevelScreen::openLanguagePopup() {
    eng::Engine::current().audio().playEffect(kClick);
    languageButton_->stopAllActions();
    // The bounce returns to the scale read here, so it must be the resting one. onTouchBegan calls
    // this only when no action runs on the button; a scale read in mid-bounce would become its new
    // size.
    const float x = languageButton_->getScaleX(), y = languageButton_->getScaleY();
    languageButton_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.5f, x + 0.1f, y + 0.1f),
                                                     eng::ScaleTo::create(0.5f, x, y)));
    demoClass::TesselPromotion_HideMoreButton();
    auto popup = LanguageSelection::create();
    if (!popup) return;
    // Kept for keyBackClicked, which removes the popup through it. The matching flag,
    // isMultiLanguagePopupOpen, is set by the popup's own init.
    MultiLanguage_level = popup;
    // The popup's init squeezes it to 0.8, which inside the map's 0.85 would come to 0.68 of full
    // height.
    addChild(popup, kPopupZ);
    // The map is squeezed already: the popup keeps its full height inside it.
    popup->setScaleY(1.f);
}

// Keys and touches go off first, so nothing else can be picked in the 0.4 seconds before CallHall.
// The button's bounce takes 0.2 of them and ends at the scale buildLevels gave it.
void LevelScreen::tapLevel(int level) {
    const Scales k = scales();
    setKeypadEnabled(false);
    TouchOff();
    demoClass::TesselPromotion_HideMoreButton();
    eng::Engine::current().audio().playEffect(kClick);
    eng::Sprite* button = buttons_[level - 1];
    button->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.95f * k.sx, 0.95f * k.sy),
                                            eng::ScaleTo::create(0.1f, k.sx, k.sy)));
    // Must be set before CallHall builds the hall, which opens the level named here.
    SelectedLevel = level;
    scheduleOnce(
        "CallHall", [this](float) { CallHall(); }, 0.4f);
}

void LevelScreen::CallHall() {
    eng::Engine::current().director().replaceScene(
        eng::TransitionFade::create(1.5f, scenes::hall()));
}

// The first press closes an open language popup and stays on the map; without one, the key leaves
// for the main screen.
void LevelScreen::keyBackClicked() {
    eng::Engine& engine = eng::Engine::current();
    engine.audio().stopAllEffects();
    if (isMultiLanguagePopupOpen && MultiLanguage_level) {
        // The popup's close() is not run on this path, so its flag and the More button are put
        // right here. A flag left true would send the next press into this branch again.
        isMultiLanguagePopupOpen = false;
        demoClass::TesselPromotion_ShowHomeScreenPopup(false);
        demoClass::TesselPromotion_ShowMoreButton();
        MultiLanguage_level->removeFromParent();
        return;
    }
    setKeypadEnabled(false);
    TouchOff();
    // Drops what is still waiting, such as the DisplayAdd due one second after init, so that no ad
    // comes up during the fade.
    unscheduleAllSelectors();
    stopAllActions();
    demoClass::TesselPromotion_HideMoreButton();
    engine.audio().stopAllEffects();
    engine.director().replaceScene(eng::TransitionFade::create(1.f, scenes::mainScreen()));
}

bool LevelScreen::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("unlocked", unlocked_);
    // Counts the stars that are visible, not the saved keys, so a locked level reports 0 whatever
    // its key holds.
    std::vector<int> stars;
    for (const auto& level : stars_)
        stars.push_back(static_cast<int>(std::count_if(
            level.begin(), level.end(), [](const eng::Sprite* s) { return s->isVisible(); })));
    out.field("stars", stars);
    out.field("background", static_cast<const eng::Node*>(background_));
    out.field("coinBox", static_cast<const eng::Node*>(coinBox_));
    out.field("coinLabel", static_cast<const eng::Node*>(coinLabel_));
    out.field("backButton", static_cast<const eng::Node*>(backButton_));
    out.field("languageButton", static_cast<const eng::Node*>(languageButton_));
    return true;
}

}  // namespace glimmora
