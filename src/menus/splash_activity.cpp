// The splash scene: layout, the play button's tap and the back key.
#include "menus/splash_activity.h"

#include "app/scene_factories.h"
#include "bridge/demo_class.h"
#include "platform/engine.h"
#include "platform/inspect/inspector.h"

namespace glimmora {

namespace {
constexpr eng::Vec2 kPlayButtonPos{398.f, 177.f};
}

bool SplashActivity::init() {
    if (!SceneLayer::init()) return false;
    EnabledKeyBack();
    TouchOn();

    winSize_ = eng::Engine::current().director().getWinSize();
    // Stretch from the 768 by 1024 layout, each axis on its own: a 1536 by 1024 window gives sx_ =
    // 2 and sy_ = 1, so the picture fills it without keeping its proportions.
    sx_ = winSize_.width / 768.f;
    sy_ = winSize_.height / 1024.f;

    demoClass::TesselPromotion_HideMoreButton();

    auto splash = eng::Sprite::create("splash_quillfen_portarit.png");
    splash->setPosition(winSize_.width / 2.f, winSize_.height / 2.f);
    splash->setScale(sx_, sy_);
    addChild(splash, 0);
    // Borrowed, like playButton_ below: the child tree keeps the sprite alive.
    splash_ = splash.get();

    auto play = eng::Sprite::create("play_portrait.png");
    play->setPosition(kPlayButtonPos);
    play->setScale(sx_, sy_);
    addChild(play, 0);
    playButton_ = play.get();
    return true;
}

void SplashActivity::onTouchEnded() {
    // The test is made when the touch ends; where it began plays no part here.
    if (!playButton_->getBoundingBox().containsPoint(touchPoint_)) return;
    // Touches go off before the scene is replaced, so a second tap does not ask for another main
    // screen.
    TouchOff();
    eng::Engine& engine = eng::Engine::current();
    engine.audio().playEffect("Other button.mp3");
    engine.director().replaceScene(scenes::mainScreen());
}

void SplashActivity::keyBackClicked() {
    // The decision lies with ExitQuestion::backKey; this scene only lends it the reference that
    // inspectFields also reports.
    ExitQuestion::backKey(*this, exitQuestion_);
}

bool SplashActivity::inspectFields(eng::FieldInspector& out) const {
    SceneLayer::inspectFields(out);
    out.field("winSize", std::vector<float>{winSize_.width, winSize_.height});
    out.field("sx", sx_);
    out.field("sy", sy_);
    out.field("splash", static_cast<const eng::Node*>(splash_));
    out.field("playButton", static_cast<const eng::Node*>(playButton_));
    out.field("exitQuestion", exitQuestion_.node());
    return true;
}

}  // namespace glimmora
