// The level scene, still empty: only the layer itself.
#include "hall/hall.h"

namespace glimmora {

bool Hall::init() {
    return SceneLayer::init();
}

}  // namespace glimmora
