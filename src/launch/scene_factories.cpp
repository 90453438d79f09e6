// Where the scenes meet: every scene's class is known here, and nowhere below.
#include "app/scene_factories.h"

#include "hall/hall.h"
#include "hall/pause_popup.h"
#include "menus/level_screen.h"
#include "menus/main_screen.h"
#include "menus/splash_activity.h"
#include "rooms/mixer/mixer_view.h"
#include "rooms/pimple/pimple_view.h"
#include "rooms/spa/spa_view.h"

namespace glimmora::scenes {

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

}  // namespace glimmora::scenes
