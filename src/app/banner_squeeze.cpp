// The banner squeeze: anchor the scene shown on the edge away from the banner and animate its
// vertical scale to the reported height.
#include "app/banner_squeeze.h"

#include "app/game_state.h"
#include "app/saved_keys.h"
#include "platform/actions/actions.h"
#include "platform/engine.h"

namespace glimmora {

void squeezeForBanner(int reported) {
    ScalePixels = static_cast<float>(reported) + 1.f;

    // Not the fade on stage or a scene about to go: the squeeze belongs to what the player
    // will see.
    eng::Scene* scene = eng::Engine::current().director().getUpcomingScene();
    if (scene == nullptr) return;

    float target;
    if (load(kAdGravityBottom)) {
        // Banner at the bottom: keep the top edge where it is.
        scene->setAnchorPoint({0.5f, 1.f});
        target = ScalePixels / 100.f;
    } else {
        scene->setAnchorPoint({0.5f, 0.f});
        target = ScalePixels / 100.f - 0.01f;
    }
    if (scene->getScaleY() == target) return;

    // Two scale animations at once would fight over the scene; the newest report wins.
    scene->stopActionByTag(kBannerSqueezeActionTag);
    scene->setScaleY(1.f);
    auto squeeze = eng::ScaleTo::create(kBannerSqueezeDuration, 1.f, target);
    squeeze->setTag(kBannerSqueezeActionTag);
    scene->runAction(squeeze);
    save(kScaleRatio, target);
}

}  // namespace glimmora
