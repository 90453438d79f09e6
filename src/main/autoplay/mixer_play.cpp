// The mask-mixing room, played from mixer_moves.h: the tray's tools in order onto the places
// the room shows, each followed by its pour or its cut and the hand-over to the next tool.
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "main/autoplay/mixer_moves.h"
#include "main/autoplay/rooms.h"

namespace glimmora::autoplay {

namespace {

using eng::Vec2;
namespace mixer = moves::mixer;

// Holds only the hand and the album by reference, so no state passes from step to step: each step
// finds the tools and bottles in a new look, and only the places are read once and kept by play().
class Mixer {
  public:
    Mixer(Hand& hand, Album& album) : hand_(hand), album_(album) {}

    void play() {
        hand_.wait(mixer::kTouchOn);
        hand_.frames(1);
        // Read once, before any tool moves, and kept as plain points, so the later looks do not
        // affect them.
        const Places at = places();
        for (const mixer::TrayStep* s : mixer::kSteps) {
            hand_.think();
            dropOn(s->icon, at.of(s->place), s->reach);
            if (s->then == mixer::Then::Pour) pour(s->place);
            if (s->then == mixer::Then::Cut) cut();
            hand_.wait(s->handOver);
            hand_.frames(mixer::kSlackFrames);
            // The last tool has no successor to check: without this break the loop would look for
            // an icon 6 after the spoon.
            if (s == std::end(mixer::kSteps)[-1]) break;
            // Full opacity is the sign that the hand-over is finished; a tool still fading in
            // counts as not there.
            if (icon(s->icon + 1).opacity != 255)
                throw Stuck("tray tool " + std::to_string(s->icon + 1) + " did not come in");
            // Compares addresses, which works because kSteps points at the named steps themselves.
            // By now the honey is poured and the lemon's icon is in.
            if (s == &mixer::kPourHoney) album_.take("mixing-room");
        }
    }

  private:
    struct Places {
        Vec2 bottle, jar, board;
        Vec2 of(mixer::Place p) const {
            return p == mixer::Place::Bottle ? bottle : p == mixer::Place::Jar ? jar : board;
        }
    };
    // Tells the three places apart by width, since they share one picture: wider than 100 is
    // large, exactly 100 or less is small. Other counts than two and one throw.
    Places places() {
        std::vector<Vec2> large, small;
        for (const Seen* z : hand_.look().every(mixer::kPlacePicture))
            (z->box().size.width > mixer::kLargePlace ? large : small).push_back(z->middle());
        if (large.size() != 2 || small.size() != 1)
            throw Stuck("not the places for the bottle, the jar and the board");
        // y grows upwards, so after the swap large[0] is the upper place, the bottle's, whatever
        // order the look listed them in.
        if (large[0].y < large[1].y) std::swap(large[0], large[1]);
        return {large[0], large[1], small[0]};
    }

    const Seen& icon(int d) {
        char name[40];
        std::snprintf(name, sizeof name, mixer::kIconPicture, d);
        return need(hand_.look(), name);
    }

    // The finger goes to the target less the reach: for a place at (300, 400), the jar's reach (0,
    // 100) puts it at (300, 300), the spoon's (-70, -150) at (370, 550).
    void dropOn(int d, Vec2 target, moves::Point r) {
        const Vec2 finger = fingerFor(target, r);
        if (hand_.style().taps) {
            hand_.tap(icon(d).middle());
            hand_.tap(finger);
            return;
        }
        hand_.down(icon(d).middle());
        hand_.move(finger);
        hand_.up(finger);
    }

    // Three ways to the same pour: tilt samples when tilting is not done by touch, else taps on
    // the arrow, else a drag to the left. A bottle at x 400 is dragged to x 250.
    void pour(mixer::Place place) {
        if (!hand_.style().tiltByTouch) {
            for (int i = 0; i < mixer::kPourSamples; ++i) hand_.tilt(mixer::kPourTilt);
            return;
        }
        if (hand_.style().taps) {
            for (int i = 0; i < mixer::kPourTaps; ++i)
                hand_.tap(need(hand_.look(), mixer::kPourArrow).middle());
            return;
        }
        const Vec2 from =
            need(hand_.look(), place == mixer::Place::Bottle ? mixer::kBottle : mixer::kJar)
                .middle();
        hand_.drag(from, {from.x - mixer::kPourDrag, from.y}, mixer::kPourDragSeconds);
    }

    void cut() {
        const Vec2 knife = need(hand_.look(), mixer::kKnife).at();
        if (hand_.style().taps) {
            hand_.tap({knife.x, knife.y + mixer::kCutTapAbove});  // a tap on the knife cuts
            return;
        }
        // With the knife's anchor at y 200 the swipe runs from 295 down to 215, so it ends 15
        // above the anchor, still on the knife.
        const Vec2 from{knife.x, knife.y + mixer::kCutStartAbove};
        const Vec2 to{from.x, from.y - mixer::kCutSwipe};
        hand_.down(from);
        hand_.move(to);
        hand_.up(to);
    }

    Hand& hand_;
    Album& album_;
};

}  // namespace

bool seesMixer(const SceneView& view) {
    return view.has("Mixer_bg.png");
}

void playMixer(Hand& hand, Album& album) {
    Mixer(hand, album).play();
}

}  // namespace glimmora::autoplay
