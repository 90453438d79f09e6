// Every tap here waits first for its button to stand still at its full size (buttons grow or
// slide in), then for the screen it leads to; a tap that went unheard is tried again.
#include "main/autoplay/menus_play.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace glimmora::autoplay {

namespace {

using eng::Vec2;

constexpr double kButtonWithin = 10;  // seconds for a button to come in
constexpr double kScreenWithin = 4;   // for the screen a tap leads to (fades are 1.5 s)
constexpr int kTries = 3;
constexpr float kRowSlack = 25;  // design units: a text beside an icon

bool waitScreen(Hand& hand, std::initializer_list<Screen> wanted, double seconds) {
    return hand.waitFor(
        [&](const SceneView& v) {
            const Screen s = screenOf(v);
            return std::find(wanted.begin(), wanted.end(), s) != wanted.end();
        },
        seconds);
}

// Taps the button once it is in, until the screen changes to `to`.
void press(Hand& hand, const char* button, Screen to, const char* what) {
    for (int i = 0; i < kTries; ++i) {
        hand.tap(settled(hand, button, kButtonWithin, what));
        if (waitScreen(hand, {to}, kScreenWithin)) return;
    }
    throw Stuck(std::string(what) + " did not lead on");
}

// The number shown right of the icon in the same row.
int numberBeside(const SceneView& view, const Seen& icon) {
    for (const Seen* t : view.texts())
        if (std::fabs(t->middle().y - icon.middle().y) < kRowSlack &&
            t->middle().x > icon.middle().x && numberIn(t->text))
            return *numberIn(t->text);
    return 0;
}

// The level button that carries the number, or null.
const Seen* levelButton(const SceneView& view, int level) {
    for (const Seen* t : view.texts()) {
        if (numberIn(t->text) != level) continue;
        for (const Seen* b : view.findAll("Level_pop_up.png"))
            if (b->box().containsPoint(t->middle())) return b;
    }
    return nullptr;
}

}  // namespace

void toLevelMap(Hand& hand, Album& album) {
    for (int i = 0; i < 4 * kTries; ++i) {
        switch (screenOf(hand.look())) {
            case Screen::Splash:
                album.take("splash");
                press(hand, "play_portrait.png", Screen::Menu, "the splash's play button");
                break;
            case Screen::Menu:
                settled(hand, "Main_screen_play.png", kButtonWithin,
                        "the main screen's play button");
                album.take("main-screen");
                press(hand, "Main_screen_play.png", Screen::LevelMap,
                      "the main screen's play button");
                break;
            case Screen::Languages:
                press(hand, "PopUp_Close.png", Screen::Menu, "the language popup's close button");
                break;
            case Screen::LevelMap:
                if (!hand.waitFor([](const SceneView& v) { return v.has("Level_pop_up.png"); },
                                  kScreenWithin))
                    throw Stuck("the level map shows no levels");
                album.take("level-map");
                return;
            default:
                hand.frames(6);
        }
    }
    throw Stuck("the way to the level map");
}

void openLevel(Hand& hand, int level) {
    if (!waitScreen(hand, {Screen::LevelMap}, kScreenWithin))
        throw Stuck("not on the level map to open level " + std::to_string(level));
    for (int i = 0; i < kTries; ++i) {
        hand.frames(2);  // the map takes touches from its second frame
        const Seen* button = levelButton(hand.look(), level);
        if (!button) throw Stuck("level " + std::to_string(level) + " is not on the map");
        if (button->opacity != 255)
            throw Stuck("level " + std::to_string(level) + " is locked on the map");
        hand.tap(button->middle());
        if (waitScreen(hand, {Screen::Hall}, kScreenWithin)) return;
    }
    throw Stuck("level " + std::to_string(level) + " did not open");
}

void readResult(Hand& hand, LevelReport& report) {
    settled(hand, "Leve_Popup_arrow.png", kButtonWithin, "the result popup");
    const SceneView& view = hand.look();
    report.stars = static_cast<int>(view.findAll("Level_popup_star_1.png").size() +
                                    view.findAll("Level_popup_star_2.png").size());
    // Two coin icons: this play's coins on the upper row, the total on the lower.
    auto icons = view.findAll("mini_ui_info_coin.png");
    std::sort(icons.begin(), icons.end(),
              [](const Seen* a, const Seen* b) { return a->middle().y > b->middle().y; });
    if (icons.size() == 2) {
        report.coins = numberBeside(view, *icons[0]);
        report.coinsTotal = numberBeside(view, *icons[1]);
    }
    // The level's bar stands under the popup's dimmer; a player still sees how full it is.
    for (const Seen* bar : view.every("Timer_Loading.png"))
        if (bar->kind == SeenKind::Bar)
            report.progress = static_cast<int>(std::lround(bar->percent));
    report.won = report.progress >= 51;
}

Screen leaveResult(Hand& hand, bool replay) {
    const char* button = replay ? "Level_popup_replay.png" : "Leve_Popup_arrow.png";
    for (int i = 0; i < kTries; ++i) {
        hand.tap(settled(hand, button, kButtonWithin, "the result popup's buttons"));
        // 0.4 s, then a fade of 1.5 s.
        if (waitScreen(hand, {Screen::LevelMap, Screen::Hall}, kScreenWithin))
            return screenOf(hand.look());
    }
    throw Stuck("the result popup's buttons did not lead on");
}

void backToMap(Hand& hand) {
    // The hall hears the back key 1.5 s after it opens.
    for (int i = 0; i < 10; ++i) {
        hand.back();
        if (waitScreen(hand, {Screen::LevelMap}, 0.5)) return;
    }
    throw Stuck("the back key did not lead from the hall to the level map");
}

MapSight readMap(const SceneView& view) {
    MapSight m;
    const auto buttons = view.findAll("Level_pop_up.png");
    for (const Seen* t : view.texts()) {
        const int level = numberIn(t->text).value_or(0);
        if (level < 1) continue;
        for (const Seen* b : buttons) {
            if (!b->box().containsPoint(t->middle())) continue;
            if (m.stars.size() < size_t(level)) m.stars.resize(size_t(level), 0);
            int stars = 0;
            for (const Seen* c : view.children(*b))
                stars +=
                    c->shown && (c->is("star_1.png") || c->is("star_2.png") || c->is("star_3.png"));
            m.stars[size_t(level - 1)] = stars;
            m.unlocked += b->opacity == 255;
        }
    }
    if (const Seen* box = view.find("CoinBox1.png"))
        for (const Seen* t : view.texts())
            if (box->box().containsPoint(t->middle()) && numberIn(t->text))
                m.coins = *numberIn(t->text);
    return m;
}

}  // namespace glimmora::autoplay
