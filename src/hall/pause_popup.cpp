// The pause popup: layout, the three plates and the back key.
#include "hall/pause_popup.h"

#include <fstream>
#include <string>

#include "app/multi_language.h"
#include "app/scaling.h"
#include "app/scene_factories.h"
#include "app/text_look.h"
#include "app/window_cover.h"
#include "bridge/google_analytics.h"
#include "platform/actions/actions.h"
#include "platform/core/label.h"
#include "platform/director/transition.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {

// Lays out a board of three plates over the saved hall picture and turns one touch on a plate into
// a change of scene. init builds two dimmers, the picture and the popup layer; onTouchBegan looks
// for the touched plate and hands it to press, which shuts off further input before it starts or
// schedules the change. Resume and the back key end in callcurrent, which pops this scene, while
// restart and menu go through leaveFor. One index runs through kPlates, plates_ and the Plate
// enum, so their order must agree.
constexpr const char* kDimmer = "PopUp_Bg.png";
constexpr eng::Vec2 kCentre{384, 512};
constexpr int kPopupZ = 1000;
constexpr const char* kFont = "GROBOLD";
constexpr float kFontSize = 50.f;
// What a plate's text may take: the plate (360 x 120) less its rim and rounded ends.
constexpr eng::Size kPlateTextBox{300, 92};
constexpr const char* kTapSound = "Tap Button.mp3";
constexpr float kPressSeconds = 0.2f;
constexpr float kPressShrink = 0.9f;
// Twice kPressSeconds: the plate shrinks for 0.2 s and grows back for 0.2 s before the hall
// returns.
constexpr float kResumeDelay = 0.4f;  // seconds
// Falls within the first 0.2 s of the press, so the new hall comes while the plate is still
// shrinking.
constexpr float kRestartDelay = 0.1f;
constexpr float kMenuFade = 1.5f;
constexpr const char* kLeaveKey = "LeavePause";

struct PopupSprite {
    const char* image;
    eng::Vec2 pos;
};
constexpr PopupSprite kBoard{"Pause_main_panel.png", {376, 493}};
// Resume, restart, menu: each a plate (the button), an icon and a label.
struct PlateRow {
    PopupSprite plate, icon;
    const char* text;  // key of the localised text
    eng::Vec2 textPos;
};
// The row number is the Plate value: a touch on the plate at {451, 498} gives 1, which is
// kRestart.
constexpr PlateRow kPlates[3] = {
    {{"Pause_name-panel.png", {451, 664}}, {"Pause_resume.png", {216, 666}}, "Resume", {455, 660}},
    {{"Pause_name-panel.png", {451, 498}},
     {"Pause_restart.png", {213, 499}},
     "Restart",
     {454, 495}},
    {{"Pause_name-panel.png", {448, 334}}, {"Pause_menu.png", {214, 332}}, "Menu", {452, 332}},
};

// Takes design coordinates and scales each axis by its own factor. The returned pointer does not
// own the sprite; it relies on the parent keeping its child.
eng::Sprite* addSprite(eng::Node& parent, const std::string& image, eng::Vec2 pos, int z = 0) {
    const Scales sc = scales();
    auto sprite = eng::Sprite::create(image);
    sprite->setPosition(designPos(pos.x, pos.y));
    sprite->setScale(sc.sx, sc.sy);
    parent.addChild(sprite, z);
    return sprite.get();
}

}  // namespace

bool Pause_Popup::init() {
    if (!SceneLayer::init()) return false;
    setKeypadEnabled(false);
    TouchOn();

    // The hall as it was when paused; a plain dimmer when the snapshot cannot be read.
    const std::string snapshot =
        eng::Engine::current().platform().getWritablePath() + kPauseSnapshot;
    // Tests only that the file opens; its contents are not looked at here.
    const bool readable = std::ifstream(snapshot, std::ios::binary).good();
    // At z 1 the picture lies over the dimmer of the next line, which has z 0 although it is added
    // later.
    background_ = addSprite(*this, readable ? snapshot : kDimmer, kCentre, 1);
    coverWindow(*addSprite(*this, kDimmer, kCentre, 0));

    auto popup = eng::Layer::create();
    addChild(popup, kPopupZ);
    popup_ = popup.get();
    // This second dimmer darkens the hall picture. It shares z 0 with the board, plates and icons,
    // so it has to be added before them to stay behind.
    coverWindow(*addSprite(*popup, kDimmer, kCentre));
    board_ = addSprite(*popup, kBoard.image, kBoard.pos);
    for (size_t k = 0; k < plates_.size(); ++k)
        plates_[k] = addSprite(*popup, kPlates[k].plate.image, kPlates[k].plate.pos);
    for (const PlateRow& row : kPlates) addSprite(*popup, row.icon.image, row.icon.pos);
    const Scales sc = scales();
    for (const PlateRow& row : kPlates) {
        auto label =
            boardText(TesselMultiLanguageString(row.text), kFont, kFontSize, kPlateTextBox, true);
        label->setPosition(designPos(row.textPos.x, row.textPos.y));
        label->setScale(sc.sx, sc.sy);
        popup->addChild(label);
    }

    GoogleAnalytics::sendScreen("Glimmora_Pause_Popup");
    scheduleKeyBack();
    return true;
}

void Pause_Popup::onTouchBegan() {
    // The plates' boxes are in the popup layer's space and the touch is in this layer's, so it
    // goes through world space before the test.
    popupTouch_ = popup_->convertToNodeSpace(convertToWorldSpace(touchPoint_));
    // The first hit ends the search. Plate centres are about 165 apart and a plate is 120 high, so
    // a touch fits one at most; a touch beside them does nothing.
    for (int k = kResume; k <= kMenu; ++k) {
        if (!plates_[static_cast<size_t>(k)]->getBoundingBox().containsPoint(popupTouch_)) continue;
        press(static_cast<Plate>(k));
        return;
    }
}

void Pause_Popup::press(Plate plate) {
    eng::Engine::current().audio().playEffect(kTapSound);
    eng::Sprite* p = plates_[static_cast<size_t>(plate)];
    const float s = scales().s;
    p->runAction(eng::Sequence::create(eng::ScaleTo::create(kPressSeconds, s * kPressShrink),
                                       eng::ScaleTo::create(kPressSeconds, s)));
    pressed_ = plate;
    // Without this a second tap during the resume delay could choose another plate.
    TouchOff();
    // The choice is made: a back press now would change the scene a second time.
    setKeypadEnabled(false);
    switch (plate) {
        case kResume:
            // A timer of this layer, not part of the plate's action, does the popping.
            scheduleOnce(
                kLeaveKey, [this](float) { callcurrent(); }, kResumeDelay);
            break;
        case kRestart:
            stopAllActions();
            scheduleOnce(
                kLeaveKey, [this](float) { callLevel(); }, kRestartDelay);
            break;
        case kMenu:
            // Needs no timer: the level map is built at once and the fade itself takes 1.5 s.
            // Restart, in contrast, builds its hall only when its delay has run out.
            leaveFor(eng::TransitionFade::create(kMenuFade, scenes::levelMap()));
            break;
    }
}

void Pause_Popup::callcurrent() {
    eng::Engine::current().director().popScene();
}

void Pause_Popup::callLevel() {
    leaveFor(scenes::hall());
}

// Replacing just the running scene would swap the popup and leave the paused hall on the stack
// below.
void Pause_Popup::leaveFor(const eng::ScenePtr& scene) {
    eng::Engine::current().director().replaceAllScenes(scene);
}

// Pops without the 0.4 s of Resume, since no plate has an animation to finish.
void Pause_Popup::keyBackClicked() {
    stopEverything();
    callcurrent();
}

// Call it only after init has succeeded: background_ is null until then and is dereferenced here.
bool Pause_Popup::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("popupTouch", std::vector<float>{popupTouch_.x, popupTouch_.y});
    out.field("background", background_->textureName());
    // -1 until a plate is chosen, then 0, 1 or 2 as in Plate.
    out.field("pressed", pressed_);
    return true;
}

}  // namespace glimmora
