// The menu scene, still empty: only the layer itself.
#include "menus/main_screen.h"

namespace glimmora {

bool Main_screen::init() {
    return SceneLayer::init();
}

}  // namespace glimmora
