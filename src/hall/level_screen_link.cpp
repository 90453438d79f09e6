// The level screen is reached by its registered class, so the hall builds before the map does.
#include "hall/level_screen_link.h"

#include "app/scene_registry.h"
#include "platform/director/transition.h"
#include "platform/engine.h"

namespace glimmora {

void replaceWithLevelScreen(float seconds) {
    eng::Engine& engine = eng::Engine::current();
    const SceneFactory make = sceneFactory("LevelScreen");
    if (!make) {
        engine.platform().log("Hall: no level screen to go back to");
        return;
    }
    engine.director().replaceScene(eng::TransitionFade::create(seconds, make()));
}

}  // namespace glimmora
