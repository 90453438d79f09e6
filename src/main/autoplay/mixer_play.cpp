// The mask-mixing room: the oil bottle and the honey jar are set in their places and tilted
// until they pour, the lemon laid on the board and cut with one downward swipe of the knife,
// the mask stirred with the spoon. Each tray tool is pressed, brought onto its place and let
// go; the waits are the room's hand-overs to the next tool.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "main/autoplay/rooms.h"

namespace glimmora::autoplay {

namespace {

using eng::Vec2;

namespace reach {
constexpr Reach kHeld{0, 100};  // bottle, jar, lemon and knife float above the finger
constexpr Reach kSpoon{-70, -150};
}  // namespace reach

constexpr double kPourTilt = -0.5;  // g: three samples turn a bottle far enough to pour
constexpr int kPourSamples = 3;
constexpr float kCutSwipe = 80;       // design units down; the knife cuts between 60 and 100
constexpr float kCutStartAbove = 95;  // from the knife's middle, so the swipe stays on it

class Mixer {
  public:
    Mixer(Hand& hand, Album& album) : hand_(hand), album_(album) {}

    void play() {
        hand_.wait(2);  // the room takes touches 2 s after it opens
        hand_.frames(1);
        const Places at = places();
        dropOn(1, at.bottle, reach::kHeld);
        pour();
        ready(2, 1.0);
        dropOn(2, at.jar, reach::kHeld);
        pour();
        ready(3, 2.0);
        album_.take("mixing-room");
        dropOn(3, at.board, reach::kHeld);
        ready(4, 1.0);
        dropOn(4, at.board, reach::kHeld);
        const Vec2 knife = need(hand_.look(), "knife.png").at();
        const Vec2 from{knife.x, knife.y + kCutStartAbove};
        hand_.down(from);
        hand_.move({from.x, from.y - kCutSwipe});
        hand_.up({from.x, from.y - kCutSwipe});
        ready(5, 3.0);
        dropOn(5, at.board, reach::kSpoon);
        hand_.wait(4.5);
        hand_.frames(2);
    }

  private:
    struct Places {
        Vec2 bottle, jar, board;
    };
    // Where the held tools go: the two large places (the bottle's above the jar's) and the
    // small cutting board, where the hint hands point.
    Places places() {
        std::vector<Vec2> large, small;
        for (const Seen* z : hand_.look().every("fullBlocker_new.png"))
            (z->box().size.width > 100 ? large : small).push_back(z->middle());
        if (large.size() != 2 || small.size() != 1)
            throw Stuck("not the places for the bottle, the jar and the board");
        if (large[0].y < large[1].y) std::swap(large[0], large[1]);
        return {large[0], large[1], small[0]};
    }

    const Seen& icon(int d) {
        char name[40];
        std::snprintf(name, sizeof name, "Panel_Tool_mixer%d.png", d);
        return need(hand_.look(), name);
    }

    void dropOn(int d, Vec2 target, Reach r) {
        hand_.down(icon(d).middle());
        const Vec2 finger = fingerFor(target, r);
        hand_.move(finger);
        hand_.up(finger);
    }

    void pour() {
        for (int i = 0; i < kPourSamples; ++i) hand_.tilt(kPourTilt);
    }

    // Waits the hand-over, then the next tool must be there to take.
    void ready(int d, double seconds) {
        hand_.wait(seconds);
        hand_.frames(2);
        if (icon(d).opacity != 255)
            throw Stuck("tray tool " + std::to_string(d) + " did not come in");
    }

    Hand& hand_;
    Album& album_;
};

}  // namespace

void playMixer(Hand& hand, Album& album) {
    Mixer(hand, album).play();
}

}  // namespace glimmora::autoplay
