// A room from its first frame to the hall: the room's own play, then Done once the completion
// popup has grown to its full size.
#include "main/autoplay/rooms.h"

#include <string>

namespace glimmora::autoplay {

namespace {

constexpr double kPopupWithin = 10;  // seconds after the last step
constexpr double kHallWithin = 2;

}  // namespace

void playRoom(Screen room, Hand& hand, Album& album) {
    switch (room) {
        case Screen::Spa:
            playSpa(hand, album);
            break;
        case Screen::Pimple:
            playPimple(hand, album);
            break;
        case Screen::Mixer:
            playMixer(hand, album);
            break;
        default:
            throw Stuck(std::string("not a room: ") + nameOf(room));
    }
    const eng::Vec2 done = settled(hand, "Complete_DoneBtn.png", kPopupWithin,
                                   "the completion popup after the last step");
    hand.tap(done);
    if (!hand.waitFor([](const SceneView& v) { return screenOf(v) == Screen::Hall; }, kHallWithin))
        throw Stuck("Done did not lead back to the hall");
}

}  // namespace glimmora::autoplay
