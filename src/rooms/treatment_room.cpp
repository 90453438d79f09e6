// TreatmentRoom: the shared initialisation, the portrait, the frame's buttons and the ways out.
#include "rooms/treatment_room.h"

#include <cstdio>
#include <string>

#include "app/multi_language.h"
#include "app/saved_keys.h"
#include "app/scaling.h"
#include "app/scene_factories.h"
#include "app/text_look.h"
#include "bridge/google_analytics.h"
#include "fx/particle_setup.h"
#include "platform/actions/actions.h"
#include "platform/director/transition.h"
#include "platform/engine.h"
#include "rooms/setting_panel.h"

namespace glimmora {

namespace {

constexpr eng::Vec2 kCentre{384, 512};
constexpr eng::Vec2 kCoinBoxPos{384, 968};
constexpr float kCoinLabelRight = 10.f;  // design units right of the box's centre
constexpr eng::Vec2 kSkipPos{690, 766};
constexpr eng::Vec2 kMenuPos{70, 970};
constexpr eng::Vec2 kParked{10000, 10000};
constexpr float kOffScreen = 100000000.f;
constexpr int kSkipZ = 3000;
constexpr int kPanelZ = 200;
constexpr int kMenuZ = 1000;
constexpr int kMenuButtonTag = 1001;
constexpr int kSkipPrice = 10;
// Levels up to this one hide the skip button until it has once been unlocked.
constexpr int kLastLevelWithoutSkip = 3;
constexpr float kLeaveFadeSeconds = 1.f;

// The portrait, bottom part first. Each "%d" takes the value of the global beside it.
struct PortraitPart {
    const char* format;
    const int* number;  // null: a single image
    eng::Vec2 pos;      // design units; brow and towel come from the room
};
enum PortraitPlace { kFixed, kBrow, kTowel };
struct PortraitRow {
    PortraitPart part;
    PortraitPlace place;
};
constexpr PortraitRow kPortrait[] = {
    {{"Spa_Eye_Back%d.png", &eye_back, {389, 539}}, kFixed},
    {{"Spa_Eye_Ball%d.png", &eye_ball, {389, 541}}, kFixed},
    {{"Spa_Character%d.png", &which_charecter, {384, 510}}, kFixed},
    {{"Spa_Eye_Brow%d.png", &eye_brow, {0, 0}}, kBrow},
    {{"Spa_Towel.png", nullptr, {0, 0}}, kTowel},
    {{"Char%d_Ear.png", &Char_Ear, {389, 508}}, kFixed},
    {{"Spa_Cloth.png", nullptr, {385, 101}}, kFixed},
    {{"Spa_Eye_Lash%d.png", &eye_lash, {387, 558}}, kFixed},
};
constexpr int kCharacterRow = 2;
// The closed eyes of look 2 sit a little higher and further left.
constexpr eng::Vec2 kClosedEyesPos{391, 542};
constexpr eng::Vec2 kClosedEyesLook2Pos{389, 549};
// Her laugh at Done covers the portrait's quiet smile.
constexpr const char* kSmileImage = "Spa_Smile.png";
constexpr eng::Vec2 kSmilePos{385, 425};
constexpr float kBlinkEvery = 3.f;     // seconds with the eyes open
constexpr float kBlinkSeconds = 0.2f;  // seconds with the eyes shown closed

// Completion popup, in the board's own unscaled space.
constexpr float kBoardScale = 1.2f;
constexpr eng::Vec2 kDonePos{272, 98};
constexpr float kDoneScale = 1.2f;
constexpr eng::Vec2 kTitlePos{274, 309};
constexpr eng::Vec2 kLinePos{277, 244};
// What the two texts may take on the board (its own units): its inner panel across, the
// title's row and the line's two rows above the Done button.
constexpr eng::Size kTitleBox{460, 62};
constexpr eng::Size kLineBox{460, 70};
constexpr int kPopupPartZ = 3000;
constexpr float kLineFitWidth = 300.f;

std::string imageName(const char* format, const int* number) {
    if (number == nullptr) return format;
    char name[64];
    std::snprintf(name, sizeof name, format, *number);
    return name;
}

eng::Engine& engine() {
    return eng::Engine::current();
}

}  // namespace

bool TreatmentRoom::init() {
    if (!SceneLayer::init()) return false;

    whichLevel = spec_.roomId;
    which_charecter = eye_back = eye_ball = eye_brow = SelectedCharacter;
    if (spec_.portrait != nullptr) Eye_Blinks = SelectedCharacter;
    IsSkipBtnTrue = load(kSkipBtnTrue);

    setKeypadEnabled(spec_.keyBackAtStart);
    if (spec_.touchAtStart) TouchOn();
    if (spec_.touchOnAfter > 0.f) TouchActiveDelay(spec_.touchOnAfter);

    auto particles = ParticleSetup::create();
    particles_ = particles.get();
    if (spec_.particleGlobal != nullptr) *spec_.particleGlobal = particles;
    addChild(particles, spec_.particleZ);
    auto panel = SettingPanel::create();
    panel_ = panel.get();
    if (spec_.panelGlobal != nullptr) *spec_.panelGlobal = panel;
    panel->previousButton()->setScale(0.f);
    addChild(panel, kPanelZ);
    panel->Hide_Buttons();

    startEntryVoice();

    if (spec_.rereadCoins) {
        CountCoincollect = load(kCoinCollect);
        save(kCoinCollect, CountCoincollect);
    }
    buildCoinBox();
    if (spec_.portrait != nullptr) buildPortrait();
    buildContent();
    buildSkipButton();
    buildToolPanel();
    buildCompletionPopup();
    if (face_ != nullptr) {
        face_->setScaleY(spec_.faceSqueezeY);
        face_->setPosition(spec_.faceOffset);
    }
    GoogleAnalytics::sendScreen(spec_.analyticsScreen);
    scheduleKeyBack();
    buildMenuButton();
    buildTaps();
    finishInit();
    return true;
}

void TreatmentRoom::buildCoinBox() {
    const Scales k = scales();
    auto background = eng::Sprite::create(spec_.background);
    background->setPosition(designPos(kCentre.x, kCentre.y));
    background->setScale(k.sx, k.sy);
    background_ = background.get();
    addChild(background, 0);

    auto box = eng::Sprite::create("CoinBox1.png");
    box->setPosition(designPos(kCoinBoxPos.x, kCoinBoxPos.y));
    box->setScale(k.sx, k.sy);
    addChild(box, spec_.coinZ);

    // The total as it is now: nothing in a room refreshes it.
    auto label = eng::Label::create(std::to_string(CountCoincollect), "Arial", 30);
    label->setColor(eng::kBlack);
    label->setPosition(box->getPositionX() + kCoinLabelRight * k.sx, box->getPositionY());
    label->setScale(k.sx, k.sy);
    addChild(label, spec_.coinZ);
}

void TreatmentRoom::buildPortrait() {
    const Scales k = scales();
    auto face = eng::Layer::create();
    face_ = face.get();
    addChild(face, spec_.faceZ);

    auto add = [&](const std::string& image, eng::Vec2 pos) {
        auto part = eng::Sprite::create(image);
        part->setPosition(designPos(pos.x, pos.y));
        part->setScale(k.sx, k.sy);
        face_->addChild(part, 0);
        return part.get();
    };
    eng::Sprite* part = nullptr;
    for (int i = 0; i < static_cast<int>(std::size(kPortrait)); ++i) {
        const PortraitRow& row = kPortrait[i];
        const eng::Vec2 pos = row.place == kBrow    ? spec_.portrait->brow
                              : row.place == kTowel ? spec_.portrait->towel
                                                    : row.part.pos;
        part = add(imageName(row.part.format, row.part.number), pos);
        if (i == kCharacterRow) addAfterCharacter(*face_);
    }
    eyeLash_ = part;  // the last row
    closedEyes_ = add(imageName("EyeBlink_%d.png", &Eye_Blinks),
                      Eye_Blinks == 2 ? kClosedEyesLook2Pos : kClosedEyesPos);
    closedEyes_->setVisible(false);
    smile_ = add(kSmileImage, kSmilePos);
    smile_->setVisible(false);

    using namespace eng;
    eyeLash_->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(kBlinkEvery), Hide::create(),
                                               DelayTime::create(kBlinkSeconds), Show::create())));
    closedEyes_->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(kBlinkEvery), Show::create(),
                                               DelayTime::create(kBlinkSeconds), Hide::create())));
}

void TreatmentRoom::buildSkipButton() {
    auto skip = eng::Sprite::create("skipBtn.png");
    skip->setScale(scales().s);
    // Once shown, the button stays unlocked in every room on every level.
    if (SelectedLevel > kLastLevelWithoutSkip || IsSkipBtnTrue != 0) {
        IsSkipBtnTrue = 1;
        save(kSkipBtnTrue, 1);
        skip->setPosition(designPos(kSkipPos.x, kSkipPos.y));
    } else {
        skip->setPosition(kParked);
    }
    skip_ = skip.get();
    addChild(skip, kSkipZ);
}

void TreatmentRoom::buildCompletionPopup() {
    const Scales k = scales();
    auto popup = eng::Layer::create();
    popup->setScale(0.f);
    popup_ = popup.get();
    addChild(popup, spec_.popupZ);

    auto board = eng::Sprite::create("Complete_Popup.png");
    board->setPosition(designPos(kCentre.x, kCentre.y));
    board->setScale(kBoardScale * k.sx, kBoardScale * k.sy);
    board_ = board.get();
    popup->addChild(board, kPopupPartZ);

    auto done = eng::Sprite::create("Complete_DoneBtn.png");
    done->setScale(kDoneScale);
    done->setPosition(kDonePos);
    done_ = done.get();
    board->addChild(done, kPopupPartZ);

    auto title =
        boardText(TesselMultiLanguageString("Congratulations!"), "Arial", 35, kTitleBox, true);
    title->setPosition(kTitlePos);
    board->addChild(title, kPopupPartZ);

    auto line = boardText(TesselMultiLanguageString("You have used all of the tools."),
                          spec_.popupFont, 20, kLineBox, true);
    line->setPosition(kLinePos);
    if (spec_.fitPopupText) {
        const float width = line->getContentSize().width;
        if (width > 0.f) {
            const int fitted = static_cast<int>(line->getFontSize() * kLineFitWidth / width);
            if (static_cast<float>(fitted) < line->getFontSize())
                line->setFontSize(static_cast<float>(fitted));
        }
    }
    board->addChild(line, kPopupPartZ);
}

void TreatmentRoom::buildMenuButton() {
    const Scales k = scales();
    auto button = eng::MenuItemImage::create("Setting_menu.png", "Setting_menu.png",
                                             [this](eng::MenuItem*) { method_level(); });
    button->setScale(k.sx, 0.8f * k.sy);
    button->setTag(kMenuButtonTag);
    menuButton_ = button.get();
    auto menu = eng::Menu::create({button});
    menu->setPosition(designPos(kMenuPos.x, kMenuPos.y));
    menu_ = menu.get();
    addChild(menu, kMenuZ);
}

void TreatmentRoom::hideControls() {
    panel_->HideSettingPanel();
    menu_->setPosition(kOffScreen, kOffScreen);
}

void TreatmentRoom::showControls() {
    panel_->ShowSettingPanel();
    menu_->setPosition(designPos(kMenuPos.x, kMenuPos.y));
}

void TreatmentRoom::freezeEyesClosed() {
    eyeLash_->pauseSchedulerAndActions();
    closedEyes_->pauseSchedulerAndActions();
    closedEyes_->setVisible(true);
    eyeLash_->setVisible(false);
}

void TreatmentRoom::thawEyes() {
    eyeLash_->resumeSchedulerAndActions();
    closedEyes_->resumeSchedulerAndActions();
    closedEyes_->setVisible(false);
    eyeLash_->setVisible(true);
}

void TreatmentRoom::showCompletion(const CompletionStyle& style) {
    if (style.showControls) showControls();
    particles_->ResetParticle(true, designPos(kCentre.x, kCentre.y), style.burstDelay);
    skip_->setScale(0.f);
    if (smile_) smile_->setVisible(true);
    if (style.voice != nullptr) engine().audio().playEffect(style.voice);
    auto grow = eng::ScaleTo::create(style.popupSeconds, style.popupScale);
    if (style.popupDelay > 0.f) {
        popup_->runAction(eng::Sequence::create(eng::DelayTime::create(style.popupDelay), grow));
    } else {
        popup_->runAction(grow);
    }
}

void TreatmentRoom::onTouchBegan() {
    tapDone();
    tapSkip();
    beginTouch();
    onRoomTouchBegan();
    placeKeptTool();
}

void TreatmentRoom::tapDone() {
    const eng::Vec2 onBoard = board_->convertToNodeSpace(convertToWorldSpace(touchPoint_));
    if (!done_->getBoundingBox().containsPoint(onBoard)) return;
    if (done_->getNumberOfRunningActions() > 0) return;  // the press animation absorbs taps
    engine().audio().playEffect("Tap Button.mp3");
    done_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.3f, 0.9f),
                                           eng::ScaleTo::create(0.3f, kDoneScale)));
    engine().director().popScene();
}

void TreatmentRoom::tapSkip() {
    // Hidden or shrunk to nothing while a tool is at work or once the room is done: a tap where
    // it would be must not spend coins and leave (a box of no size still holds its centre).
    const eng::Rect box = skip_->getBoundingBox();
    if (!skip_->isVisible() || box.size.width <= 0.f || box.size.height <= 0.f) return;
    if (!box.containsPoint(touchPoint_)) return;
    if (skip_->getNumberOfRunningActions() > 0) return;
    // No balance check: the total may go below zero.
    CountCoincollect -= kSkipPrice;
    save(kCoinCollect, CountCoincollect);
    engine().audio().stopAllEffects();
    // A still move that keeps further taps out while it runs.
    skip_->runAction(eng::MoveBy::create(1.f, {0, 0}));
    engine().audio().playEffect("Tap Button.mp3");
    engine().director().popScene();
}

void TreatmentRoom::method_level() {
    menuButton_->setEnabled(false);
    engine().audio().stopAllEffects();
    engine().audio().playEffect("Other button.mp3");
    setKeypadEnabled(false);
    TouchOff();
    unscheduleAllSelectors();
    leaveForNewHall();
}

void TreatmentRoom::keyBackClicked() {
    setKeypadEnabled(false);
    TouchOff();
    unscheduleAllSelectors();
    stopAllActions();
    engine().audio().stopAllEffects();
    leaveForNewHall();
}

void TreatmentRoom::leaveForNewHall() {
    // The hall beneath the room would never be shown again: release it with the room, so a long
    // play keeps one hall alive, not one per exit.
    engine().director().replaceAllScenes(
        eng::TransitionFade::create(kLeaveFadeSeconds, scenes::hall()));
}

}  // namespace glimmora
