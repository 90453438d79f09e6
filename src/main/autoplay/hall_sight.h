// What the autoplay reads off the hall in one look: the customers (where they stand, whether
// they have sat down on a waiting chair or at a station, their patience bar, the tool their
// request bubble shows in colour, a reward to collect), the stations with their free marks,
// the tools on the panel, the level's bar and the counter of customers still to come.
#pragma once

#include <array>
#include <vector>

#include "main/autoplay/scene_view.h"

namespace glimmora::autoplay {

struct Customer {
    eng::Vec2 middle;      // of her figure's box: where she is picked up and tools land
    eng::Vec2 feet;        // where her figure stands
    bool arrived = false;  // sitting (on a waiting chair or at a station), not walking
    bool waiting = false;  // her patience bar shows: she waits for a station or a tool
    float patience = 0;    // percent
    int station = 0;       // 1..6 where she sits, 0 none
    int needs = 0;         // the tool her bubble shows in colour, 0 none
    bool reward = false;   // her reward shows
    eng::Vec2 rewardAt;
};

struct Station {
    eng::Vec2 marker;  // where a customer's box must reach to sit here
    eng::Vec2 seat;    // where she then sits
    bool free = false;
};

struct HallSight {
    std::vector<Customer> customers;       // those in the hall
    std::vector<Station> stations;         // 1..6 at index 0..5
    std::array<bool, 5> toolShown{};       // tools 1..4 at index 1..4
    std::array<eng::Vec2, 5> tool{};       // the first picture of each tool drawn
    std::array<eng::Vec2, 5> panelTool{};  // the one on the panel
    int progress = 0;                      // percent
    int toCome = -1;                       // the counter; -1 when unreadable
};

HallSight seeHall(const SceneView& view);

}  // namespace glimmora::autoplay
