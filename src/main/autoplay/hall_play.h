// The autoplay in the hall: collect every reward, give every seated customer the tool her
// bubble asks for (and play the room it opens), seat every waiting customer at a free
// station; the most urgent first. Ends when the result popup is shown.
#pragma once

#include <functional>

#include "main/autoplay/album.h"
#include "main/autoplay/autoplay.h"
#include "main/autoplay/hand.h"

namespace glimmora::autoplay {

struct HallPlay {
    Hand& hand;
    Album& album;
    LevelReport& report;
    std::function<void(Moment)> moment;           // tells the watchers
    std::function<void(const std::string&)> say;  // progress lines
    bool keepBusyPicture = false;                 // a picture of the hall at its fullest
};

// From the hall's first frame to its result popup; fills in the customers, the customers
// served, the treatments and the level's progress.
void playHall(HallPlay& play);

}  // namespace glimmora::autoplay
