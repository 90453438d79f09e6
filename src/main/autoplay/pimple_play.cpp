// The pimple room, played from pimple_moves.h: its steps in order, each tool on the marks of
// the close-up skin as a look at the room shows them.
#include <cstdio>
#include <string>

#include "main/autoplay/pimple_moves.h"
#include "main/autoplay/rooms.h"

namespace glimmora::autoplay {

namespace {

using eng::Vec2;
namespace pimple = moves::pimple;
using pimple::Step;

class Pimple {
  public:
    Pimple(Hand& hand, Album& album) : hand_(hand), album_(album) {}

    void play() {
        for (int s = 0; s < static_cast<int>(Step::Done); ++s) step(static_cast<Step>(s));
    }

  private:
    void step(Step s) {
        hand_.think();
        switch (s) {
            case Step::Pimple:
                hand_.tap(need(hand_.look(), pimple::kPimple).middle());
                break;
            case Step::Lens:
                lens();
                break;
            case Step::Ointment:
                use(pimple::kOintment);
                break;
            case Step::Suction:
                use(pimple::kSuction);
                album_.take("pimple-room");
                break;
            case Step::Spray:
                use(pimple::kSpray);
                break;
            case Step::Laser:
                hand_.tap({tool(pimple::kLaserTool).middle().x + pimple::kLaserTap.x,
                           pimple::kLaserTap.y});
                hand_.wait(pimple::kLaserWait);
                break;
            case Step::Germs:
                use(pimple::kGerms);
                break;
            case Step::Done:
                break;
        }
    }

    void lens() {
        // The lens follows the finger inside the face, whose space it is held in: the finger
        // goes where the pimple stands in the face, less the lens's reach.
        const Vec2 finger =
            fingerFor(need(hand_.look(), pimple::kPimple).pos, pimple::reach::kLens);
        if (hand_.style().taps) {
            hand_.tap(need(hand_.look(), pimple::kLens).middle());
            hand_.tap(finger);
            return;
        }
        hand_.down(need(hand_.look(), pimple::kLens).middle());
        hand_.move(finger);
        hand_.up(finger);
    }

    void use(const pimple::ToolStep& s) {
        if (hand_.style().taps) return useByTaps(s);
        Vec2 finger{};
        for (int k = 0; k < s.markCount; ++k) {
            if (k > 0 && s.eachMark) hand_.think();
            if (k == 0 || s.eachMark) hand_.down(tool(s.tool).middle());
            finger = fingerFor(mark(s.marks[k]), s.reach);
            for (int i = 0; i < s.moves; ++i) hand_.move(finger);
            if (!s.eachMark) continue;
            hand_.up(finger);
            if (s.wait > 0) hand_.wait(s.wait);
        }
        if (s.eachMark) return;
        hand_.up(finger);
        if (s.wait > 0) hand_.wait(s.wait);
    }

    // With taps only: the tool tapped up again for each mark, the finger down on the mark for as
    // many frames as the drag has moves there (a still finger is a move each frame).
    void useByTaps(const pimple::ToolStep& s) {
        for (int k = 0; k < s.markCount; ++k) {
            if (k > 0) hand_.think();
            hand_.tap(tool(s.tool).middle());
            const Vec2 finger = fingerFor(mark(s.marks[k]), s.reach);
            hand_.down(finger);
            hand_.frames(s.moves - 1);
            hand_.up(finger);
            if ((s.eachMark || k == s.markCount - 1) && s.wait > 0) hand_.wait(s.wait);
        }
    }

    const Seen& tool(int d) {
        char name[32];
        std::snprintf(name, sizeof name, pimple::kToolPicture, d);
        return need(hand_.look(), name);
    }

    Vec2 mark(int m) {
        char name[32];
        std::snprintf(name, sizeof name, pimple::kMarkPicture, m);
        const auto all = hand_.look().every(name);
        if (all.empty()) throw Stuck(std::string("no mark ") + name);
        return all.front()->middle();
    }

    Hand& hand_;
    Album& album_;
};

}  // namespace

bool seesPimple(const SceneView& view) {
    char firstTool[32];
    std::snprintf(firstTool, sizeof firstTool, pimple::kToolPicture, 1);
    return view.has(kSpaBackdrop) && !view.every(firstTool).empty();
}

void playPimple(Hand& hand, Album& album) {
    Pimple(hand, album).play();
}

}  // namespace glimmora::autoplay
