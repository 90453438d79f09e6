// The way from the hall and its popups back to the level map.
#pragma once

namespace glimmora {

// Replaces the running scene with a new level screen through a fade of `seconds`.
void replaceWithLevelScreen(float seconds);

}  // namespace glimmora
