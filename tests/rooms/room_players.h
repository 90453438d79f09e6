// Each treatment room played through the driver from its first frame to Done, by the class of
// its layer: for the tests that pass through the rooms on their way (the hall's). A new room
// adds its row.
#pragma once

#include <string>

#include "rooms/mixer_player.h"
#include "rooms/pimple_play.h"
#include "rooms/spa_player.h"

namespace glimmora::testing {

struct RoomPlayer {
    const char* layerClass;
    // The hall stands still while the room plays (its clock leaves the room out).
    bool hallWaits;
    void (*playToDone)(Driver& driver);
};

inline const RoomPlayer kRoomPlayers[] = {
    {"SpaView", false,
     [](Driver& d) {
         SpaPlayerOn spa(d);
         if (spa.spa()["panelMode"] == 0) {
             spa.playFacial();
         } else {
             spa.playSteam();
         }
         spa.tapDone();
     }},
    {"PimpleView", false, [](Driver& d) { PimplePlayer(d).treatToDone(); }},
    {"MixerView", true,
     [](Driver& d) {
         DriverPlayer player(d);
         MixerPlayer(player).playFromEntryToDone();
     }},
};

// The room of that layer class, or null.
inline const RoomPlayer* roomPlayer(const std::string& layerClass) {
    for (const RoomPlayer& r : kRoomPlayers)
        if (layerClass == r.layerClass) return &r;
    return nullptr;
}

}  // namespace glimmora::testing
