// The pimple room: tap the pimple, bring the lens onto it, then the five panel tools in turn
// on the marks of the close-up skin (ointment, suction, spray, the laser slot, the germ
// picker). The waits are the room's touch locks and hand-overs between steps.
#include <cstdio>
#include <string>

#include "main/autoplay/rooms.h"

namespace glimmora::autoplay {

namespace {

using eng::Vec2;

namespace reach {
constexpr Reach kLens{-70, 150};  // in the face's own space
constexpr Reach kOintment{-50, -60};
constexpr Reach kSuction{-160, 100};
constexpr Reach kSpray{90, 150};
constexpr Reach kPicker{80, 120};
}  // namespace reach

constexpr int kSuctionMoves = 51;  // per mark: the suction counts moves

class Pimple {
  public:
    Pimple(Hand& hand, Album& album) : hand_(hand), album_(album) {}

    void play() {
        hand_.tap(need(hand_.look(), "Pimple.png").middle());
        lens();
        // Ointment: touch goes off as it lands, so the lift is not heard.
        press(1);
        moveUp(fingerFor(mark(1), reach::kOintment));
        hand_.wait(3.5);
        press(2);
        for (int m : {3, 4})
            for (int i = 0; i < kSuctionMoves; ++i) hand_.move(fingerFor(mark(m), reach::kSuction));
        hand_.up(fingerFor(mark(4), reach::kSuction));
        album_.take("pimple-room");
        press(3);
        Vec2 finger{};
        for (int m : {5, 6, 7}) {
            finger = fingerFor(mark(m), reach::kSpray);
            hand_.move(finger);
        }
        hand_.up(finger);
        // The laser's target lies over the part of its slot that shows above the bottom edge.
        hand_.tap({tool(4).middle().x - 10, 40});
        hand_.wait(2.1);
        for (int g = 0; g < 3; ++g) {
            press(5);
            moveUp(fingerFor(mark(10 + g), reach::kPicker));
            hand_.wait(1.05);
        }
    }

  private:
    void lens() {
        // The lens follows the finger inside the face, whose space it is held in: the finger
        // goes where the pimple stands in the face, less the lens's reach.
        const Vec2 finger = fingerFor(need(hand_.look(), "Pimple.png").pos, reach::kLens);
        hand_.down(need(hand_.look(), "Pimple_Tool.png").middle());
        moveUp(finger);
    }

    const Seen& tool(int d) {
        char name[32];
        std::snprintf(name, sizeof name, "Panel_tool%d.png", d);
        return need(hand_.look(), name);
    }
    void press(int d) { hand_.down(tool(d).middle()); }
    void moveUp(Vec2 finger) {
        hand_.move(finger);
        hand_.up(finger);
    }

    // Mark m of the skin, 1..12 (10..12 the germs). The germs on the picker share the images
    // of marks 10..12; the marks come first.
    Vec2 mark(int m) {
        char name[32];
        std::snprintf(name, sizeof name, "injury_%d.png", m);
        const auto all = hand_.look().every(name);
        if (all.empty()) throw Stuck(std::string("no mark ") + name);
        return all.front()->middle();
    }

    Hand& hand_;
    Album& album_;
};

}  // namespace

void playPimple(Hand& hand, Album& album) {
    Pimple(hand, album).play();
}

}  // namespace glimmora::autoplay
