// The pause button: a snapshot of the hall for the popup's background, then the popup pushed
// over the hall, which stands still beneath it.
#include "app/scaling.h"
#include "app/scene_factories.h"
#include "hall/hall.h"
#include "hall/hall_actions.h"
#include "hall/pause_popup.h"
#include "platform/engine.h"
#include "platform/render/render_texture.h"

namespace glimmora {

using namespace hall;

namespace {
constexpr float kPauseLock = 0.4f;  // seconds
constexpr float kPauseDelay = 0.4f;
constexpr float kPressSeconds = 0.1f;
constexpr const char* kCallPauseKey = "CallPause";
}  // namespace

bool Hall::pressPause() {
    if (!pauseButton_->getBoundingBox().containsPoint(touchPoint_)) return false;
    eng::Engine& engine = eng::Engine::current();
    engine.textures().removeAllTextures();

    // The snapshot shows the hall unsqueezed by the ad banner, as the popup will show it.
    if (eng::Node* scene = getParent()) {
        const eng::Size win = engine.director().getWinSize();
        auto target =
            eng::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
        target->setPosition(win.width / 2.f, win.height / 2.f);
        const float squeeze = scene->getScaleY();
        scene->setScaleY(1.f);
        target->drawTree(*scene);
        scene->setScaleY(squeeze);
        target->saveToFile(kPauseSnapshot);
    }

    TouchActiveDelay(kPauseLock);
    engine.audio().playEffect(kTapSound);
    const Scales sc = scales();
    pauseButton_->runAction(
        eng::Sequence::create(eng::ScaleTo::create(kPressSeconds, sc.sx * 0.95f, sc.sy * 0.8f),
                              eng::ScaleTo::create(kPressSeconds, sc.sx, sc.sy * kPauseSqueeze)));
    scheduleOnce(
        kCallPauseKey, [this](float) { CallPause(); }, kPauseDelay);
    return true;
}

void Hall::CallPause() {
    eng::Engine::current().director().pushScene(scenes::pausePopup());
}

}  // namespace glimmora
