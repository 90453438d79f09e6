// The level's end: the test run after every exit, success and stars by the progress earned, the
// keys a success saves, and the result popup with its replay and next buttons.
#include <string>

#include "app/game_state.h"
#include "app/multi_language.h"
#include "app/saved_keys.h"
#include "app/scaling.h"
#include "app/scene_factories.h"
#include "app/text_look.h"
#include "app/window_cover.h"
#include "hall/hall.h"
#include "hall/hall_actions.h"
#include "platform/director/transition.h"
#include "platform/engine.h"

namespace glimmora {

using namespace hall;

namespace {

constexpr int kResultZ = 1000;
constexpr float kPopupDelay = 0.3f;  // seconds
constexpr float kPopupGrow = 0.5f;
constexpr float kSuccessPercent = 51.f;
constexpr float kPressSeconds = 0.1f;
constexpr float kPressShrink = 0.95f;
constexpr float kLeaveDelay = 0.4f;
constexpr float kLeaveFade = 1.5f;
constexpr const char* kFont = "GROBOLD";
constexpr const char* kLeaveKey = "LeaveResult";

struct PopupSprite {
    const char* image;
    eng::Vec2 pos;
};
constexpr PopupSprite kPopupBackground{"PopUp_Bg.png", {384, 512}};
constexpr PopupSprite kPopupBoard{"Level_complete_pop_up.png", {376, 493}};
constexpr PopupSprite kStars[3] = {{"Level_popup_star_2.png", {237, 672}},
                                   {"Level_popup_star_1.png", {377, 671}},
                                   {"Level_popup_star_2.png", {506, 674}}};
constexpr float kThirdStarTilt = 25.f;  // degrees
constexpr PopupSprite kReplay{"Level_popup_replay.png", {283, 223}};
constexpr PopupSprite kNext{"Leve_Popup_arrow.png", {486, 219}};
constexpr PopupSprite kCoinIcons[2] = {{"mini_ui_info_coin.png", {331, 429}},
                                       {"mini_ui_info_coin.png", {331, 332}}};
constexpr float kCoinIconScale = 0.8f;

struct PopupText {
    eng::Vec2 pos;
    float size;
    bool fromLeft;  // anchored at its left middle, so the number grows to the right
    eng::Size box;  // kept inside it (the board's inner panel leaves 440 across)
};
constexpr float kTextWidth = 440;
constexpr PopupText kLevelTitle{{357, 778}, 50, false, {kTextWidth, 70}};
constexpr PopupText kLevelNumber{{451, 778}, 50, false, {kTextWidth, 70}};
constexpr PopupText kSuccessTitle{{385, 555}, 60, false, {kTextWidth, 110}};
constexpr PopupText kFailedTitle{{385, 555}, 70, false, {kTextWidth, 110}};
// The coin rows are 47 to 53 units apart: Arabic's and Devanagari's taller lines shrink a little.
constexpr PopupText kEarnedCaption{{385, 474}, 30, false, {kTextWidth, 48}};
constexpr PopupText kEarnedCoins{{405, 425}, 30, true, {200, 48}};
constexpr PopupText kTotalCaption{{387, 372}, 30, false, {kTextWidth, 48}};
constexpr PopupText kTotalCoins{{405, 325}, 30, true, {200, 48}};
// "Level" and its number keep this gap between them at the least (design units).
constexpr float kLevelGap = 14;

// Stars for a won level by its progress: 0 up to 70 %, 1 up to 80, 2 up to 90, 3 above.
int starsFor(float percent) {
    if (percent <= 70.f) return 0;
    if (percent <= 80.f) return 1;
    if (percent <= 90.f) return 2;
    return 3;
}

eng::Sprite* addSprite(eng::Node& parent, const PopupSprite& s) {
    const Scales sc = scales();
    auto sprite = eng::Sprite::create(s.image);
    sprite->setPosition(designPos(s.pos.x, s.pos.y));
    sprite->setScale(sc.sx, sc.sy);
    parent.addChild(sprite);
    return sprite.get();
}

eng::Label* addText(eng::Node& parent, const std::string& text, const PopupText& t,
                    bool wrap = false) {
    const Scales sc = scales();
    auto label = boardText(text, kFont, t.size, t.box, wrap);
    if (t.fromLeft) label->setAnchorPoint({0.f, 0.5f});
    label->setPosition(designPos(t.pos.x, t.pos.y));
    label->setScale(sc.sx, sc.sy);
    parent.addChild(label);
    return label.get();
}

// Arabic reads from the right: its number stands to the left of the word.
bool readsRightToLeft(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xD8 && lead <= 0xDB) return true;  // U+0600..U+06FF
    }
    return false;
}

// The word and the number stand where the layout puts them while they are apart; a longer
// word moves the pair about their middle, and one too long for the board shrinks, so the two
// never run into each other.
void layOutLevelRow(eng::Label& word, eng::Label& number) {
    const float numberWidth = number.getContentSize().width;
    word.setFitBox({kLevelTitle.box.width - numberWidth - kLevelGap, kLevelTitle.box.height});
    const float wordWidth = word.getContentSize().width;
    const bool rightToLeft = readsRightToLeft(word.getString());
    const float wordRight = kLevelTitle.pos.x + wordWidth / 2;
    const float numberLeft = kLevelNumber.pos.x - numberWidth / 2;
    if (!rightToLeft && wordRight + kLevelGap <= numberLeft) return;
    const float middle = (kLevelTitle.pos.x + kLevelNumber.pos.x) / 2;
    const float left = middle - (wordWidth + kLevelGap + numberWidth) / 2;
    const float first = rightToLeft ? numberWidth : wordWidth;
    const float wordX =
        rightToLeft ? left + first + kLevelGap + wordWidth / 2 : left + wordWidth / 2;
    const float numberX =
        rightToLeft ? left + numberWidth / 2 : left + first + kLevelGap + numberWidth / 2;
    word.setPosition(designPos(wordX, kLevelTitle.pos.y));
    number.setPosition(designPos(numberX, kLevelNumber.pos.y));
}

}  // namespace

void Hall::LevelFailed() {
    --customersLeft_;
    // Every exit has started and none is left to come: a customer may still be walking out.
    if (customersLeft_ < 1 || (girlsInHall_ == 0 && customersToCome_ == 0))
        Level_complete_popup(earnedProgress() >= kSuccessPercent);
}

void Hall::Level_complete_popup(bool success) {
    if (levelOver_ || leaving_) return;
    levelOver_ = true;
    // A tool left in hand by a tap goes back to the panel.
    if (heldByTap_ && selectedTool_) {
        toolSprites_[static_cast<size_t>(selectedTool_ - 1)]->setPosition(
            toolHomes_[static_cast<size_t>(selectedTool_ - 1)]);
        selectedTool_ = 0;
    }
    heldByTap_ = false;
    hideHeldRing();

    const Scales sc = scales();
    auto layer = eng::Layer::create();
    layer->setScale(0.f);
    addChild(layer, kResultZ);
    layer->runAction(
        eng::Sequence::create(wait(kPopupDelay), eng::ScaleTo::create(kPopupGrow, sc.s)));
    resultLayer_ = layer.get();

    coverWindow(*addSprite(*layer, kPopupBackground));
    addSprite(*layer, kPopupBoard);
    std::array<eng::Sprite*, 3> stars{};
    for (int k = 0; k < 3; ++k) {
        stars[static_cast<size_t>(k)] = addSprite(*layer, kStars[k]);
        stars[static_cast<size_t>(k)]->setVisible(false);
    }
    stars[2]->setRotation(kThirdStarTilt);
    replayButton_ = addSprite(*layer, kReplay);
    nextButton_ = addSprite(*layer, kNext);

    eng::Label* word = addText(*layer, TesselMultiLanguageString("Level"), kLevelTitle);
    eng::Label* number = addText(*layer, std::to_string(SelectedLevel), kLevelNumber);
    layOutLevelRow(*word, *number);
    addText(*layer, TesselMultiLanguageString(success ? "Success" : "Failed"),
            success ? kSuccessTitle : kFailedTitle, true);
    addText(*layer, TesselMultiLanguageString("You have earned") + " :", kEarnedCaption);
    addText(*layer, std::to_string(levelCoins_), kEarnedCoins);
    addText(*layer, TesselMultiLanguageString("Current coins") + " :", kTotalCaption);
    addText(*layer, std::to_string(CountCoincollect), kTotalCoins);
    for (const PopupSprite& coin : kCoinIcons)
        addSprite(*layer, coin)->setScale(sc.sx * kCoinIconScale, sc.sy * kCoinIconScale);

    levelWon_ = success;
    if (!success) {
        eng::Engine::current().audio().playEffect(kLevelFailedSound);
        return;  // a failure saves nothing
    }
    starsWon_ = starsFor(earnedProgress());
    for (int k = 0; k < starsWon_; ++k) stars[static_cast<size_t>(k)]->setVisible(true);
    // The latest success counts, also when an earlier play earned more stars.
    save(kStarCount, hallLevel_, starsWon_);
    int unlocked = load(kEnableLevel);
    if (unlocked == hallLevel_) ++unlocked;
    EnableLevel = unlocked;
    save(kEnableLevel, unlocked);
}

bool Hall::pressPopupButtons() {
    if (!resultLayer_) return false;
    // Where the player sees the buttons: the popup grows from nothing, so until it has, a tap
    // lands on none of them.
    const eng::Vec2 p = resultLayer_->convertToNodeSpace(convertToWorldSpace(touchPoint_));
    eng::Sprite* pressed = nullptr;
    if (replayButton_->getBoundingBox().containsPoint(p)) {
        pressed = replayButton_;
    } else if (nextButton_->getBoundingBox().containsPoint(p)) {
        pressed = nextButton_;
    }
    if (!pressed) return false;

    eng::Engine::current().audio().playEffect(kTapSound);
    const float x = pressed->getScaleX(), y = pressed->getScaleY();
    pressed->runAction(eng::Sequence::create(
        eng::ScaleTo::create(kPressSeconds, x * kPressShrink, y * kPressShrink),
        eng::ScaleTo::create(kPressSeconds, x, y)));
    // One choice only: a second button pressed before the hall goes would change the scene
    // twice.
    TouchOff();
    bool toHall = true;
    if (pressed == nextButton_) {
        toHall = SelectedLevel + 1 < EnableLevel;
        if (toHall) ++SelectedLevel;
    }
    scheduleOnce(
        kLeaveKey, [this, toHall](float) { toHall ? callHall() : callLevel(); }, kLeaveDelay);
    return true;
}

void Hall::callHall() {
    leaveFor(eng::TransitionFade::create(kLeaveFade, scenes::hall()));
}

void Hall::callLevel() {
    leaveFor(eng::TransitionFade::create(kLeaveFade, scenes::levelMap()));
}

}  // namespace glimmora
