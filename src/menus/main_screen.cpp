// The menu scene: layout, entry animations and sounds, the taps on play, language and title,
// and the back key. The settings panel is in main_screen_panel.cpp.
#include "menus/main_screen.h"

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/multi_language.h"
#include "app/scaling.h"
#include "app/scene_factories.h"
#include "app/text_look.h"
#include "bridge/demo_class.h"
#include "bridge/google_analytics.h"
#include "fx/particle_setup.h"
#include "menus/language_selection.h"
#include "menus/parent_corner.h"
#include "menus/parent_gate.h"
#include "platform/actions/actions.h"
#include "platform/director/transition.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {

// Lays out the menu scene, starts its loops and turns taps and the back key into actions. init
// builds the parts in a fixed order, because the character goes into the decoration layer and
// Effect animates buttons that buildButtons must have created. A touch arrives in onTouchBegan,
// which acts only while neither popup handle is set and then tries play, language and title in
// turn. After a tap on the title, titleBusy_ holds back play and title until a named timer clears
// it. Sprites are owned by the node tree; the members are plain pointers into it.
struct Placed {
    const char* image;
    eng::Vec2 pos;  // design units
};

// The character, stacked in this order inside the decoration layer.
constexpr Placed kEyeBack{"Main_screen_eye_back.png", {382.001f, 397.183f}};
constexpr Placed kPupilLeft{"Main_screen_left.png", {303.223f, 398.102f}};
constexpr Placed kPupilRight{"Main_screen_right.png", {457.969f, 398.102f}};
constexpr Placed kCharacter{"Main_screen_character.png", {387.080f, 510.919f}};
constexpr Placed kEyeLash{"Main_screen_eye_lash.png", {383.081f, 412.257f}};
constexpr Placed kEyeAnimation{"Main_screen_eye_animation.png", {378.111f, 399.128f}};
// The lashes are stretched 2 % taller than the layout scale alone would make them.
constexpr float kEyeLashScaleY = 1.02f;

constexpr eng::Vec2 kPimples[] = {{290.256f, 484.120f}, {397.994f, 470.072f}, {374.112f, 396.157f},
                                  {270.264f, 351.203f}, {327.105f, 282.475f}, {464.885f, 306.249f},
                                  {408.044f, 250.489f}};
constexpr Placed kPimpleTool{"Main_screen_pimple_tool.png", {205.319f, 256.540f}};
constexpr Placed kLaser{"Main_screen_laser.png", {570.678f, 244.437f}};
constexpr eng::Vec2 kLaserLightPos{485.849f, 310.355f};
constexpr float kLaserLightRotation = 10.f;  // degrees

constexpr eng::Vec2 kLanguageStart{1200.f, 48.844f};
constexpr eng::Vec2 kTitleStart{379.083f, 2000.f};
constexpr eng::Vec2 kTitlePos{379.083f, 836.404f};
// In the title's own units (600 x 220): the band under the game's name.
constexpr const char* kSubtitleKey = "Beauty salon";
constexpr const char* kSubtitleFont = "GROBOLD";
constexpr float kSubtitleSize = 26.f;
constexpr eng::Vec2 kSubtitlePos{300.f, 70.f};
constexpr eng::Size kSubtitleBox{330.f, 36.f};
constexpr eng::Color3B kSubtitleColour{255, 250, 200};
// The menu buttons are squeezed to this height.
constexpr float kButtonScaleY = 0.85f;

constexpr int kDecorationZ = 1;
constexpr int kPropZ = 1;
constexpr int kTitleZ = 2;
constexpr int kButtonZ = 4;
constexpr int kParticleZ = 100;
// Has to stay above the settings panel (500) and the particles (100), so that a popup is drawn
// over both.
constexpr int kPopupZ = 10000000;

// The title voice lasts this long; the title and the play button wait for it (seconds).
constexpr float kTitleVoiceLength = 2.72f;
// EntrySound and tapTitle share this key, which lets the second cancel the timer of the first.
constexpr const char* kTitleEnableKey = "TitleEnable";
constexpr const char* kClick = "Other button.mp3";
constexpr const char* kTitleVoice = "GLIMMORA.mp3";

// The parent keeps the sprite alive, so callers may drop the returned pointer or store its raw
// form for as long as the sprite stays in the tree.
eng::SpritePtr placeSprite(eng::Node& parent, const Placed& p, float scaleX, float scaleY, int z) {
    auto sprite = eng::Sprite::create(p.image);
    sprite->setPosition(designPos(p.pos.x, p.pos.y));
    sprite->setScale(scaleX, scaleY);
    parent.addChild(sprite, z);
    return sprite;
}

// wait, show/hide, wait 0.2 s, hide/show, forever.
eng::ActionPtr blinkForever(float wait, bool showFirst) {
    // Both arms are converted to the base pointer so that the conditional has a single type.
    eng::FiniteTimeActionPtr first = showFirst ? eng::FiniteTimeActionPtr(eng::Show::create())
                                               : eng::FiniteTimeActionPtr(eng::Hide::create());
    eng::FiniteTimeActionPtr second = showFirst ? eng::FiniteTimeActionPtr(eng::Hide::create())
                                                : eng::FiniteTimeActionPtr(eng::Show::create());
    return eng::RepeatForever::create(eng::Sequence::create(eng::DelayTime::create(wait), first,
                                                            eng::DelayTime::create(0.2f), second));
}

// Grows the node by 0.1 of the layout scale and back, 0.5 s each way.
eng::ActionPtr pulse(const eng::Node& node) {
    const Scales k = scales();
    // The scale is read at the call and is also the one returned to. A play button at rest goes
    // from (1, 0.85) to (1.1, 0.95) and back, in units of the layout scale.
    const float x = node.getScaleX(), y = node.getScaleY();
    return eng::Sequence::create(eng::ScaleTo::create(0.5f, x + 0.1f * k.sx, y + 0.1f * k.sy),
                                 eng::ScaleTo::create(0.5f, x, y));
}

}  // namespace

// Everything the later steps dereference is set up first: the decoration layer before
// buildCharacter, the buttons before Effect. The popup and sound timers run a second later, when
// the whole scene exists.
bool Main_screen::init() {
    if (!SceneLayer::init()) return false;
    isMainScreen = true;
    setKeypadEnabled(false);
    TouchOn();

    auto particles = ParticleSetup::create();
    addChild(particles, kParticleZ);
    // The tree owns the layer. play_particle is a second handle that onTouchBegan has to lock
    // before use.
    play_particle = particles;
    particles_ = particles.get();
    auto decoration = eng::Layer::create();
    addChild(decoration, kDecorationZ);
    decoration_ = decoration.get();

    scheduleOnce(
        "showCustomPopup", [this](float) { showCustomPopup(); }, 1.f);
    scheduleOnce(
        "EntrySound", [this](float) { EntrySound(); }, 1.f);

    buildCharacter();
    buildProps();
    buildButtons();
    // Only done when the music switch is on, so a player who muted the music does not hear it
    // again on returning to the menu.
    if (music == 1) eng::Engine::current().audio().setBackgroundMusicVolume(1.f);
    Effect();
    buildTitle();

    GoogleAnalytics::sendScreen("Glimmora_Main_screen");
    scheduleKeyBack();
    create_SettingPanel1();
    return true;
}

// The background goes straight onto the screen at z 0, while the character goes into the
// decoration layer at z 1 and so stays in front of it.
void Main_screen::buildCharacter() {
    const Scales k = scales();
    const eng::Size win = My_ScreenSize;
    auto background = eng::Sprite::create("Main_screen_Background.png");
    background->setPosition(win.width / 2.f, win.height / 2.f);
    background->setScale(k.sx, k.sy);
    addChild(background, 0);

    for (const Placed& p : {kEyeBack, kPupilLeft, kPupilRight, kCharacter})
        placeSprite(*decoration_, p, k.sx, k.sy, 0);
    // The lashes and the eye animation run opposite loops of equal length, started together: every
    // 3.2 s the lashes vanish for 0.2 s while the other picture shows, which makes the blink.
    // Changing one wait without the other would pull them apart.
    placeSprite(*decoration_, kEyeLash, k.sx, kEyeLashScaleY * k.sy, 0)
        ->runAction(blinkForever(3.f, false));
    auto eyes = placeSprite(*decoration_, kEyeAnimation, k.sx, k.sy, 0);
    // Hidden by hand because the loop does not show it until its first 3 s are over.
    eyes->setVisible(false);
    eyes->runAction(blinkForever(3.f, true));
}

void Main_screen::buildProps() {
    const Scales k = scales();
    for (eng::Vec2 p : kPimples) placeSprite(*this, {"Spa_Pimple.png", p}, k.sx, k.sy, kPropZ);
    placeSprite(*this, kPimpleTool, k.s, k.s, kPropZ);
    placeSprite(*this, kLaser, k.s, k.s, kPropZ);
    // Declared outside the loop so that it still holds the last light placed, the one that blinks.
    eng::SpritePtr light;
    for (const char* image : {"Laser_Light_1.png", "Laser_Light_2.png"}) {
        light = placeSprite(*this, {image, kLaserLightPos}, k.s, k.s, kPropZ);
        light->setRotation(kLaserLightRotation);
    }
    // Only the second light blinks.
    light->runAction(blinkForever(0.5f, true));
}

void Main_screen::buildButtons() {
    const Scales k = scales();
    // Starts at scale zero and reaches full size after 1.1 + 0.5 = 1.6 s.
    auto play = placeSprite(*this, {"Main_screen_play.png", kPlayPos}, 0.f, 0.f, kButtonZ);
    play->runAction(eng::Sequence::create(eng::DelayTime::create(1.1f),
                                          eng::ScaleTo::create(0.5f, k.sx, kButtonScaleY * k.sy)));
    playButton_ = play.get();

    auto language = placeSprite(*this, {"Main_screen_mulity.png", kLanguageStart}, k.sx,
                                kButtonScaleY * k.sy, kButtonZ);
    // Slides in from x 1200 to x 712.456 and is at rest after 1.5 s, before the idle loop of
    // Effect first shrinks it at 3.5 s.
    language->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.f),
        eng::MoveTo::create(0.5f, designPos(kLanguagePos.x, kLanguagePos.y))));
    languageButton_ = language.get();
}

// Needs both buttons, so buildButtons must have run. The language button is already at its full
// scale here, which makes its current scale a valid one to return to; the play button is still at
// scale zero, so only its position is animated.
void Main_screen::Effect() {
    const Scales k = scales();
    const float x = languageButton_->getScaleX(), y = languageButton_->getScaleY();
    languageButton_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(3.5f), eng::ScaleTo::create(0.7f, x - 0.1f * k.sx, y - 0.1f * k.sy),
        eng::ScaleTo::create(0.7f, x, y))));
    // The play button rises 20 design units and sinks by the same amount, so a full round of 4 s
    // has no net movement.
    const eng::Vec2 up{0.f, 20.f * k.sy};
    playButton_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(2.f), eng::MoveBy::create(1.f, up),
                              eng::MoveBy::create(1.f, {-up.x, -up.y}))));
}

void Main_screen::buildTitle() {
    const Scales k = scales();
    char image[32];
    // Language 3 gives "main_title3.png". The longest 32-bit number takes 11 characters, so at
    // most 10 + 11 + 4 + 1 = 26 of the 32 bytes are used.
    std::snprintf(image, sizeof image, "main_title%d.png", LanguageID);
    auto title = placeSprite(*this, {image, kTitleStart}, k.sx, k.sy, kTitleZ);
    title->runAction(eng::MoveTo::create(1.f, designPos(kTitlePos.x, kTitlePos.y)));
    // The swing changes only the rotation and the drop only the position, so the two can run at
    // once.
    title->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::RotateTo::create(1.f, -2.f), eng::RotateTo::create(1.f, 2.f),
                              eng::RotateTo::create(1.f, 0.f))));
    title_ = title.get();

    // The subtitle rides in the title's lower band, in the player's language.
    auto subtitle = boardText(TesselMultiLanguageString(kSubtitleKey), kSubtitleFont, kSubtitleSize,
                              kSubtitleBox, false, kSubtitleColour);
    subtitle->setPosition(kSubtitlePos);
    // As a child of the title it moves, swings and stretches with it, and its position is in the
    // title's own units.
    title->addChild(subtitle);
}

// Clears the global flag because ActionOnSettingPanel1 ignores panel taps while it is true.
void Main_screen::showCustomPopup() {
    isMultiLanguagePopupOpen = false;
    demoClass::TesselPromotion_ShowHomeScreenPopup(true);
    demoClass::TesselPromotion_ShowMoreButton();
}

// Stops whatever track is playing before starting the menu's own, then speaks the title over it.
void Main_screen::EntrySound() {
    eng::AudioEngine& audio = eng::Engine::current().audio();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("main screen.mp3", true);
    audio.playEffect(kTitleVoice);
    scheduleOnce(
        kTitleEnableKey, [this](float) { TitleEnable(); }, kTitleVoiceLength);
}

void Main_screen::TitleEnable() {
    titleBusy_ = false;
}

void Main_screen::onTouchBegan() {
    // The popup is squeezed and leaves strips of this screen uncovered: while it is open
    // nothing here may react, or a second popup or the level map could open beneath it.
    if (MultiLanguage || parentPopup_) return;
    const eng::Vec2 p = touchPoint_;
    // While titleBusy_ is set a tap here falls through to the tests below, where the title is held
    // back too; the language button still answers.
    if (playButton_->getBoundingBox().containsPoint(p) && !titleBusy_) {
        playButton_->runAction(pulse(*playButton_));
        demoClass::TesselPromotion_HideMoreButton();
        // Touch and back key go off before the 1.5 s fade, during which this screen is still
        // visible, so a second tap cannot start another change of scene.
        TouchOff();
        setKeypadEnabled(false);
        // lock gives nothing once the particle layer is gone, and the burst is then left out.
        if (auto burst = play_particle.lock())
            burst->ResetParticle(false, playButton_->getPosition(), 0.1f);
        eng::Engine::current().director().replaceScene(
            eng::TransitionFade::create(1.5f, scenes::levelMap()));
    } else if (languageButton_->getBoundingBox().containsPoint(p)) {
        openLanguagePopup();
    } else if (title_->getBoundingBox().containsPoint(p) && !titleBusy_) {
        tapTitle();
    }
}

void Main_screen::openLanguagePopup() {
    eng::Engine::current().audio().playEffect(kClick);
    languageButton_->runAction(pulse(*languageButton_));
    demoClass::TesselPromotion_HideMoreButton();
    auto popup = LanguageSelection::create();
    if (!popup) return;
    // From here on onTouchBegan ignores taps, since it tests this handle first.
    MultiLanguage = popup;
    addChild(popup, kPopupZ);
}

void Main_screen::openParentGate() {
    playPanelClick();
    auto gate = ParentGate::create();
    if (!gate) return;
    // Passing the gate runs openParentCorner, which puts the corner into parentPopup_ in the
    // gate's place, so the screen beneath stays blocked from one to the other.
    gate->setOnPassed([this] { openParentCorner(); });
    parentPopup_ = gate;
    addChild(gate, kPopupZ);
}

void Main_screen::openParentCorner() {
    auto corner = ParentCorner::create();
    if (!corner) return;
    eng::Engine::current().platform().logLine("the parent's corner is open");
    parentPopup_ = corner;
    addChild(corner, kPopupZ);
}

// The stretch uses fixed targets and ends at the plain layout scale, so repeated taps cannot add
// up. The whole sequence takes 0.4 + 0.5 + 0.2 + 1.2 = 2.3 s, less than the 2.72 s for which
// titleBusy_ keeps out the next tap.
void Main_screen::tapTitle() {
    const Scales k = scales();
    title_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.4f, 1.05f * k.sx, 0.9f * k.sy),
                                            eng::ScaleTo::create(0.5f, 0.8f * k.sx, 1.1f * k.sy),
                                            eng::ScaleTo::create(0.2f, k.sx, k.sy),
                                            eng::RotateTo::create(1.2f, 0.f)));
    titleBusy_ = true;
    eng::Engine::current().audio().playEffect(kTitleVoice);
    // The entry's own TitleEnable may still be pending: the play button must wait for this
    // voice, not for that one.
    unschedule(kTitleEnableKey);
    // If the entry voice began at 1 s and the tap comes at 2 s, the entry's timer would have
    // cleared titleBusy_ at 3.72 s; this one does so at 4.72 s.
    scheduleOnce(
        kTitleEnableKey, [this](float) { TitleEnable(); }, kTitleVoiceLength);
}

// One press closes one thing: the parent popup first, then the language popup, and only with
// neither open does it reach the exit question.
void Main_screen::keyBackClicked() {
    // The back key closes the parent's gate or corner, as their cross and tick do.
    if (auto popup = parentPopup_.lock()) {
        popup->removeFromParent();
        return;
    }
    if (isMultiLanguagePopupOpen && MultiLanguage) {
        // Undoes what opening the popup did to the rest of the screen: the panel reacts again and
        // the button hidden by openLanguagePopup comes back.
        isMultiLanguagePopupOpen = false;
        demoClass::TesselPromotion_ShowHomeScreenPopup(true);
        demoClass::TesselPromotion_ShowMoreButton();
        MultiLanguage->removeFromParent();
        return;
    }
    ExitQuestion::backKey(*this, exitQuestion_);
}

bool Main_screen::inspectFields(eng::FieldInspector& out) const {
    // The base class reports its fields first. The raw node pointers below are null until init has
    // filled them.
    SceneLayer::inspectFields(out);
    out.field("titleBusy", titleBusy_);
    out.field("panelClosed", panelClosed_);
    out.field("lastButtonSound", static_cast<int>(lastButtonSound_));
    out.field("title", static_cast<const eng::Node*>(title_));
    out.field("playButton", static_cast<const eng::Node*>(playButton_));
    out.field("languageButton", static_cast<const eng::Node*>(languageButton_));
    out.field("panelMenu", static_cast<const eng::Node*>(panelMenu_));
    out.field("parentPopup", parentPopup_.node());
    out.field("exitQuestion", exitQuestion_.node());
    out.field("particles", static_cast<const eng::Node*>(particles_));
    out.field("decoration", static_cast<const eng::Node*>(decoration_));
    return true;
}

}  // namespace glimmora
