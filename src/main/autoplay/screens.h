// Which screen the game shows, told from the pictures on it as a player tells it: the
// splash, the menu, the level map, a hall (with its result or pause popup), a room.
#pragma once

#include "main/autoplay/scene_view.h"

namespace glimmora::autoplay {

enum class Screen {
    Fading,  // a fade between scenes: nothing to touch
    Splash,
    Menu,
    Languages,  // the language popup over the menu or the map
    LevelMap,
    Hall,
    Result,  // the hall's result popup
    Pause,
    Spa,
    Pimple,
    Mixer,
    Unknown
};

Screen screenOf(const SceneView& view);
const char* nameOf(Screen s);

}  // namespace glimmora::autoplay
