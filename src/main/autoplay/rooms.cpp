// The rooms the autoplay knows, and a room from its first frame to the hall: the room's own
// play, then Done once the completion popup has grown to its full size.
#include "main/autoplay/rooms.h"

#include <string>

namespace glimmora::autoplay {

namespace {

constexpr double kPopupWithin = 10;  // seconds after the last step
constexpr double kHallWithin = 2;

// Told in this order: the spa and pimple rooms share their backdrop.
constexpr RoomPlay kRooms[] = {
    {Screen::Mixer, "the mask-mixing room", &seesMixer, &playMixer},
    {Screen::Spa, "the spa room", &seesSpa, &playSpa},
    {Screen::Pimple, "the pimple room", &seesPimple, &playPimple},
};

}  // namespace

const RoomPlay* roomOn(const SceneView& view) {
    for (const RoomPlay& room : kRooms)
        if (room.seen(view)) return &room;
    return nullptr;
}

const RoomPlay* roomOf(Screen screen) {
    for (const RoomPlay& room : kRooms)
        if (room.screen == screen) return &room;
    return nullptr;
}

void playRoom(Screen screen, Hand& hand, Album& album) {
    const RoomPlay* room = roomOf(screen);
    if (!room) throw Stuck(std::string("not a room: ") + nameOf(screen));
    room->play(hand, album);
    const eng::Vec2 done = settled(hand, "Complete_DoneBtn.png", kPopupWithin,
                                   "the completion popup after the last step");
    hand.tap(done);
    if (!hand.waitFor([](const SceneView& v) { return screenOf(v) == Screen::Hall; }, kHallWithin))
        throw Stuck("Done did not lead back to the hall");
}

}  // namespace glimmora::autoplay
