// The spa room: the facial (plucker, cotton bud, nose strip, laser, cream, the cheek cream) or
// the bubble and steam treatment (foam, shower, towel, steamer), told apart by the tools on
// the panel. Each tool is pressed on the panel, its working end brought onto what it treats,
// and let go; the waits are the room's touch locks between steps.
#include <string>
#include <vector>

#include "main/autoplay/rooms.h"

namespace glimmora::autoplay {

namespace {

using eng::Vec2;

namespace reach {
constexpr Reach kPlucker{5, 210};
constexpr Reach kBud{0, 170};
constexpr Reach kNoseStrip{0, 120};
constexpr Reach kLaser{-100, 155};
constexpr Reach kCream{0, 190};
constexpr Reach kLastCream{0, 75};
constexpr Reach kBubbleMask{0, 100};
constexpr Reach kShower{-20, 100};
constexpr Reach kTowel{0, 50};
constexpr Reach kSteamer{0, 80};
}  // namespace reach

// Over the face: where the shower rinses and the steamer counts.
constexpr Vec2 kOverFace{380, 600};
constexpr Vec2 kSteamSpot{380, 430};
constexpr int kRinseFrames = 246;  // the foam fades a step a frame
constexpr int kSteamMoves = 100;   // the steam counts moves
constexpr int kLaserBurns = 19;    // ten off the spot's opacity each

class Spa {
  public:
    Spa(Hand& hand, Album& album) : hand_(hand), album_(album) {}

    void play() {
        if (hand_.look().has("Spa_Pimple_Plucker.png"))
            facial();
        else if (hand_.look().has("Spa_Bubble_Mask.png"))
            steam();
        else
            throw Stuck("neither spa treatment's first tool is on the panel");
    }

  private:
    void facial() {
        for (Vec2 p : targets("Spa_Pimple.png", 0, 3)) {
            use("Spa_Pimple_Plucker.png", p, reach::kPlucker);
            hand_.wait(1.1);
        }
        // The marks have taken the pimples' places.
        for (Vec2 p : targets("Spa_Pimple.png", 0, 3)) {
            use("Spa_Cotton_Bud.png", p, reach::kBud);
            hand_.wait(2.3);
        }
        use("Spa_Nose_Mask.png", targets("Spa_Pimple.png", -1, 1)[0], reach::kNoseStrip);
        hand_.wait(3.1);
        album_.take("spa-facial");
        const Vec2 spot = need(hand_.look(), "Black_Dot.png").at();
        hold("Spa_Laser.png", spot, reach::kLaser, kLaserBurns);
        hand_.wait(1.1);
        use("Spa_cream.png", spot, reach::kCream);
        hand_.wait(1.3);
        const std::vector<Vec2> cheeks = hiddenCheeks();
        use("Spa_CreamLastTool.png", cheeks[0], reach::kLastCream);
        hand_.wait(1.1);
        use("Spa_CreamLastTool.png", cheeks[1], reach::kLastCream);
        hand_.wait(3.4);
    }

    void steam() {
        // The foam spots are the marks the arrow points at, one after the other.
        const std::vector<const Seen*> dots = hand_.look().every("Spa_Pimple_Dot.png");
        std::vector<Vec2> spots;
        for (const Seen* d : dots)
            if (d->scaleX == 0) spots.push_back(d->at());
        if (spots.size() != 5) throw Stuck("the five foam spots are not on the face");
        for (size_t k = 0; k < spots.size(); ++k) {
            use("Spa_Bubble_Mask.png", spots[k], reach::kBubbleMask);
            hand_.wait(k == 0 ? 1.1 : 2.1);
        }
        album_.take("spa-bubbles");
        const Vec2 shower = fingerFor(kOverFace, reach::kShower);
        hand_.down(need(hand_.look(), "Spa_Shower.png").middle());
        hand_.move(shower);
        hand_.frames(kRinseFrames);
        hand_.up(shower);
        hand_.wait(2.1);
        for (int i = 0; i < 8; ++i) {
            // The drops run down and blink out for a moment before they run again: one that
            // is out now is still where a player saw it.
            Vec2 drop{};
            bool any = false;
            for (const Seen* d : hand_.look().every("SpaView_Bubble.png"))
                if (d->z == 30 && d->shown) drop = d->middle(), any = true;
            if (!any) throw Stuck("no foam drop left to wipe");
            use("Spa_TowelL2.png", drop, reach::kTowel);
        }
        hand_.wait(1.6);
        hold("Spa_Steamer.png", kSteamSpot, reach::kSteamer, kSteamMoves);
        hand_.wait(2.4);
    }

    // The anchors of the pictures at this z (the face's pimples at 0, the nose's target
    // behind it at -1); Stuck unless there are `count`.
    std::vector<Vec2> targets(const char* picture, int z, size_t count) {
        std::vector<Vec2> out;
        for (const Seen* s : hand_.look().every(picture))
            if (s->z == z) out.push_back(s->at());
        if (out.size() != count) throw Stuck(std::string("not the targets expected: ") + picture);
        return out;
    }

    // The cheeks still to be creamed show no cream yet.
    std::vector<Vec2> hiddenCheeks() {
        std::vector<Vec2> out;
        for (const Seen* s : hand_.look().every("Spa_creamAppy.png"))
            if (!s->shown) out.push_back(s->at());
        if (out.size() != 2) throw Stuck("not two cheeks to cream");
        return out;
    }

    // Presses the tool, moves it once so its working end is on the target, lets go there.
    void use(const char* tool, Vec2 target, Reach r) { hold(tool, target, r, 1); }

    // The same with `moves` move events over the target (a unit apart, so each is a move).
    void hold(const char* tool, Vec2 target, Reach r, int moves) {
        hand_.down(need(hand_.look(), tool).middle());
        const Vec2 finger = fingerFor(target, r);
        for (int i = 0; i < moves; ++i)
            hand_.move({finger.x + static_cast<float>(i % 2), finger.y});
        hand_.up(finger);
    }

    Hand& hand_;
    Album& album_;
};

}  // namespace

void playSpa(Hand& hand, Album& album) {
    Spa(hand, album).play();
}

}  // namespace glimmora::autoplay
