// Where the scenes meet: every scene's class is known here, and nowhere below. The factories
// the scenes reach each other by, and the scenes tools open by the class of their layer.
#include "app/scene_factories.h"

#include "hall/hall.h"
#include "hall/pause_popup.h"
#include "launch/scene_registry.h"
#include "menus/language_selection.h"
#include "menus/level_screen.h"
#include "menus/main_screen.h"
#include "menus/splash_activity.h"
#include "rooms/mixer/mixer_view.h"
#include "rooms/pimple/pimple_view.h"
#include "rooms/spa/spa_view.h"

namespace glimmora {

namespace scenes {

eng::ScenePtr splash() {
    return SplashActivity::scene();
}
eng::ScenePtr mainScreen() {
    return Main_screen::scene();
}
eng::ScenePtr levelMap() {
    return LevelScreen::scene();
}
eng::ScenePtr hall() {
    return Hall::scene();
}
eng::ScenePtr pausePopup() {
    return Pause_Popup::scene();
}
eng::ScenePtr spaRoom() {
    return SpaView::scene();
}
eng::ScenePtr mixingRoom() {
    return MixerView::scene();
}
eng::ScenePtr pimpleRoom() {
    return PimpleView::scene();
}

}  // namespace scenes

namespace {

struct SceneEntry {
    const char* layerClass;
    eng::ScenePtr (*make)();
};

constexpr SceneEntry kScenes[] = {
    {"SplashActivity", &scenes::splash},
    {"Main_screen", &scenes::mainScreen},
    {"LanguageSelection", &LanguageSelection::scene},
    {"LevelScreen", &scenes::levelMap},
    {"Hall", &scenes::hall},
    {"Pause_Popup", &scenes::pausePopup},
    {"SpaView", &scenes::spaRoom},
    {"MixerView", &scenes::mixingRoom},
    {"PimpleView", &scenes::pimpleRoom},
};

}  // namespace

SceneFactory sceneFactory(const std::string& layerClass) {
    for (const SceneEntry& e : kScenes)
        if (layerClass == e.layerClass) return e.make;
    return nullptr;
}

std::vector<std::string> sceneClasses() {
    std::vector<std::string> names;
    for (const SceneEntry& e : kScenes) names.emplace_back(e.layerClass);
    return names;
}

}  // namespace glimmora
