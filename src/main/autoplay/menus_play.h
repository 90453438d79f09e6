// The autoplay around the levels: the splash and the main screen on the way to the level map,
// a level tapped on the map, the result popup read and left, and the map read at the end.
#pragma once

#include <vector>

#include "main/autoplay/album.h"
#include "main/autoplay/autoplay.h"
#include "main/autoplay/hand.h"
#include "main/autoplay/screens.h"

namespace glimmora::autoplay {

// From the splash or the main screen (or the level map already) to the level map.
void toLevelMap(Hand& hand, Album& album);
// On the level map: taps the level and waits for its hall.
void openLevel(Hand& hand, int level);
// The result popup, once shown in full: stars, coins of the play and in all, the level's
// bar (won from 51 %).
void readResult(Hand& hand, LevelReport& report);
// Taps the popup's next or replay button; returns where it led (the level map or a hall).
Screen leaveResult(Hand& hand, bool replay);
// From a hall back to the level map with the back key.
void backToMap(Hand& hand);

struct MapSight {
    int unlocked = 0;        // bright levels
    std::vector<int> stars;  // per level, from level 1
    int coins = 0;
};
MapSight readMap(const SceneView& view);

}  // namespace glimmora::autoplay
