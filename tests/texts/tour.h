// A tour of every scene and popup with texts, for the checks that read all a player is shown:
// stops reached through the driver (the menus, the popups, the hall at a few levels, the rooms
// and their completion popups), and whole levels played by the autoplay with a look at every
// few frames (customers waiting, seated, counting down, rewarded, leaving; every room's steps).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/driver/driver.h"
#include "platform/core/node.h"
#include "platform/engine.h"

namespace glimmora::testing {

struct Stop {
    const char* name;
    std::function<void(Driver&)> open;  // from a fresh launch, in the language picked
};
const std::vector<Stop>& tourStops();

// The game's layer of that class on stage, or null.
template <class Layer>
Layer* runningLayer(Driver& d) {
    for (const eng::NodePtr& child : d.engine().director().getRunningScene()->getChildren())
        if (auto* layer = dynamic_cast<Layer*>(child.get())) return layer;
    return nullptr;
}

// The hall's result popup, grown (won or lost).
void resultPopup(Driver& d, bool won);
// The reward over the first customer, as the hall shows it after her last treatment.
void hallReward(Driver& d);
// The completion's burst of stars flies over the popup for a while; the texts are read after.
inline constexpr double kBurstOver = 3;

// Plays the levels with the autoplay and calls look with the scene on stage every few frames
// (none during a fade). False, with a failure, when the autoplay did not get through.
bool playAndLook(Driver& d, int first, int last, const std::function<void(eng::Node&)>& look,
                 int everyFrames = 8);

}  // namespace glimmora::testing
