// The treatment rooms as the autoplay plays them: each room's tools used in order on the
// targets drawn on the face or in the bowl, then the completion popup's Done button.
#pragma once

#include "main/autoplay/album.h"
#include "main/autoplay/hand.h"
#include "main/autoplay/screens.h"

namespace glimmora::autoplay {

// Plays the room on stage (Spa, Pimple or Mixer) from its first frame to Done, and returns
// once the hall is back on stage. Throws Stuck when the room does not answer as it should.
void playRoom(Screen room, Hand& hand, Album& album);

// ---- the rooms' own plays, up to the completion popup ----
void playSpa(Hand& hand, Album& album);
void playPimple(Hand& hand, Album& album);
void playMixer(Hand& hand, Album& album);

// Where a held tool acts, relative to the finger that holds it (design units): a player
// learns it by watching where the tool works.
struct Reach {
    float x, y;
};
// Puts the finger where the tool's working end reaches the target.
inline eng::Vec2 fingerFor(eng::Vec2 target, Reach r) {
    return {target.x - r.x, target.y - r.y};
}

}  // namespace glimmora::autoplay
