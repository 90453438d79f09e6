// The treatment rooms as the autoplay plays them: each room's tools used in order on the
// targets drawn on the face or in the bowl (the rooms' moves are in *_moves.h, shared with the
// tests), then the completion popup's Done button.
#pragma once

#include "main/autoplay/album.h"
#include "main/autoplay/hand.h"
#include "main/autoplay/room_moves.h"
#include "main/autoplay/screens.h"

namespace glimmora::autoplay {

// A room the autoplay knows: the screen it is, its name, how a player tells it is on stage,
// and its play up to the completion popup.
struct RoomPlay {
    Screen screen;
    const char* name;
    bool (*seen)(const SceneView& view);
    void (*play)(Hand& hand, Album& album);
};

// The room on stage, or null when the view shows none.
const RoomPlay* roomOn(const SceneView& view);
// The room that is this screen, or null.
const RoomPlay* roomOf(Screen screen);

// Plays the room on stage from its first frame to Done, and returns once the hall is back on
// stage. Throws Stuck when the room does not answer as it should.
void playRoom(Screen room, Hand& hand, Album& album);

// ---- the rooms' own signs and plays, up to the completion popup ----
// The spa and pimple rooms share their backdrop; the pimple room's panel tools tell them apart.
inline constexpr const char* kSpaBackdrop = "spa_I_Pad.png";
bool seesSpa(const SceneView& view);
void playSpa(Hand& hand, Album& album);
bool seesPimple(const SceneView& view);
void playPimple(Hand& hand, Album& album);
bool seesMixer(const SceneView& view);
void playMixer(Hand& hand, Album& album);

// Puts the finger where the tool's working end reaches the target.
inline eng::Vec2 fingerFor(eng::Vec2 target, moves::Point reach) {
    const moves::Point f = moves::fingerFor({target.x, target.y}, reach);
    return {f.x, f.y};
}

}  // namespace glimmora::autoplay
