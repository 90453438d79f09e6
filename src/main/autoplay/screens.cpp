// Each screen has a picture no other one shows; the popups are told first, since they lie
// over the screen they belong to, and the rooms last, by their own signs (rooms.cpp).
#include "main/autoplay/screens.h"

#include "main/autoplay/rooms.h"

namespace glimmora::autoplay {

namespace {

struct Sign {
    const char* picture;
    Screen screen;
};
constexpr Sign kSigns[] = {
    {"Complete_PopupBg.png", Screen::Languages},
    {"Pause_main_panel.png", Screen::Pause},
    {"Level_complete_pop_up.png", Screen::Result},
    {"splash_quillfen_portarit.png", Screen::Splash},
    {"Main_screen_Background.png", Screen::Menu},
    {"LevelScreenBackground.png", Screen::LevelMap},
    {"Hall_bg.png", Screen::Hall},
};

}  // namespace

Screen screenOf(const SceneView& view) {
    if (view.fading()) return Screen::Fading;
    for (const Sign& sign : kSigns)
        if (view.has(sign.picture)) return sign.screen;
    if (const RoomPlay* room = roomOn(view)) return room->screen;
    return Screen::Unknown;
}

const char* nameOf(Screen s) {
    switch (s) {
        case Screen::Fading:
            return "a fade";
        case Screen::Splash:
            return "the splash";
        case Screen::Menu:
            return "the main screen";
        case Screen::Languages:
            return "the language popup";
        case Screen::LevelMap:
            return "the level map";
        case Screen::Hall:
            return "the hall";
        case Screen::Result:
            return "the result popup";
        case Screen::Pause:
            return "the pause popup";
        case Screen::Spa:
        case Screen::Pimple:
        case Screen::Mixer:
            return roomOf(s)->name;
        case Screen::Unknown:
            break;
    }
    return "an unknown screen";
}

}  // namespace glimmora::autoplay
