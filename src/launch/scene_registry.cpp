// The scenes tools can open by the class of their layer.
#include "launch/scene_registry.h"

#include "hall/hall.h"
#include "hall/pause_popup.h"
#include "menus/language_selection.h"
#include "menus/level_screen.h"
#include "menus/main_screen.h"
#include "menus/splash_activity.h"
#include "rooms/mixer/mixer_view.h"
#include "rooms/pimple/pimple_view.h"
#include "rooms/spa/spa_view.h"

namespace glimmora {

namespace {

// Finds a scene's factory by the class name of its layer in one constant table. sceneFactory and
// sceneClasses walk the same rows, so each name listed can also be opened, and a new scene needs
// only a row here.
struct SceneEntry {
    const char* layerClass;
    eng::ScenePtr (*make)();
};

constexpr SceneEntry kScenes[] = {
    {"SplashActivity", &SplashActivity::scene},
    {"Main_screen", &Main_screen::scene},
    {"LanguageSelection", &LanguageSelection::scene},
    {"LevelScreen", &LevelScreen::scene},
    {"Hall", &Hall::scene},
    {"Pause_Popup", &Pause_Popup::scene},
    {"SpaView", &SpaView::scene},
    {"MixerView", &MixerView::scene},
    {"PimpleView", &PimpleView::scene},
};

}  // namespace

// The whole name must match, case included: "Hall" finds a row, "hall" does not. No scene is built
// until the returned factory is called.
SceneFactory sceneFactory(const std::string& layerClass) {
    for (const SceneEntry& e : kScenes)
        if (layerClass == e.layerClass) return e.make;
    // Becomes an empty std::function, which throws when called, so callers test it first.
    return nullptr;
}

std::vector<std::string> sceneClasses() {
    std::vector<std::string> names;
    for (const SceneEntry& e : kScenes) names.emplace_back(e.layerClass);
    return names;
}

}  // namespace glimmora
