// The scenes by what they show, each built anew around its layer. A scene reaches the next one
// through these, so it never names another scene's class; they are defined at the top of the
// house (src/launch/scene_factories.cpp), where the launch wires the game together.
#pragma once

#include "platform/core/layer.h"

namespace glimmora::scenes {

eng::ScenePtr splash();
eng::ScenePtr mainScreen();
eng::ScenePtr levelMap();
eng::ScenePtr hall();
eng::ScenePtr pausePopup();
// The treatment rooms.
eng::ScenePtr spaRoom();
eng::ScenePtr mixingRoom();
eng::ScenePtr pimpleRoom();

}  // namespace glimmora::scenes
