// The spa room, played from spa_moves.h: the treatment is told by the first tool on the panel,
// then its tools are used in order, each on its targets as a look at the room shows them.
#include <string>
#include <vector>

#include "main/autoplay/rooms.h"
#include "main/autoplay/spa_moves.h"

namespace glimmora::autoplay {

namespace {

using eng::Vec2;
namespace spa = moves::spa;

class Spa {
  public:
    Spa(Hand& hand, Album& album) : hand_(hand), album_(album) {}

    void play() {
        if (hand_.look().has(spa::kFacial[0]->tool))
            treat(spa::kFacial, spa::kStripNose, "spa-facial");
        else if (hand_.look().has(spa::kSteam[0]->tool))
            treat(spa::kSteam, spa::kLayFoam, "spa-bubbles");
        else
            throw Stuck("neither spa treatment's first tool is on the panel");
    }

  private:
    // The steps in order; a picture for the album after `pictured`.
    template <size_t N>
    void treat(const spa::ToolStep* const (&steps)[N], const spa::ToolStep& pictured,
               const char* picture) {
        for (const spa::ToolStep* step : steps) {
            use(*step);
            if (step == &pictured) album_.take(picture);
        }
    }

    void use(const spa::ToolStep& s) {
        const bool anew = s.target.pick == spa::Pick::LastShown;
        const std::vector<Vec2> found = anew ? std::vector<Vec2>{} : targets(s.target);
        for (int k = 0; k < s.target.count; ++k) {
            hand_.think();
            const Vec2 target = anew ? lastShown(s.target) : found[static_cast<size_t>(k)];
            const Vec2 finger = fingerFor(target, s.reach);
            if (hand_.style().taps) {
                // Tapped up, then the finger comes down where it works and stays: the first
                // move comes with it, one more each frame it stays.
                hand_.tap(need(hand_.look(), s.tool).middle());
                hand_.down(finger);
                hand_.frames(s.moves - 1 + s.holdFrames);
                hand_.up(finger);
            } else {
                hand_.down(need(hand_.look(), s.tool).middle());
                for (int i = 0; i < s.moves; ++i)
                    hand_.move({finger.x + static_cast<float>(i % 2), finger.y});
                if (s.holdFrames) hand_.frames(s.holdFrames);
                hand_.up(finger);
            }
            if (const double w = s.waitAfter(k); w > 0) hand_.wait(w);
        }
    }

    // Where the target's pictures are drawn (their anchors); Stuck unless there are as many as
    // the step treats.
    std::vector<Vec2> targets(const spa::Target& t) {
        std::vector<Vec2> out;
        const SceneView& look = hand_.look();
        switch (t.pick) {
            case spa::Pick::AtZ:
                for (const Seen* s : look.every(t.picture))
                    if (s->z == t.z) out.push_back(s->at());
                break;
            case spa::Pick::First:
                out.push_back(need(look, t.picture).at());
                break;
            case spa::Pick::Hidden:
                for (const Seen* s : look.every(t.picture))
                    if (!s->shown) out.push_back(s->at());
                break;
            case spa::Pick::Flat:
                for (const Seen* s : look.every(t.picture))
                    if (s->scaleX == 0) out.push_back(s->at());
                break;
            case spa::Pick::Fixed:
                out.push_back({t.at.x, t.at.y});
                break;
            case spa::Pick::LastShown:  // looked for anew before each use
                break;
        }
        if (out.size() != static_cast<size_t>(t.count))
            throw Stuck(std::string("not the targets expected: ") + t.what);
        return out;
    }

    // The last one shown now. The foam drops run down and blink out for a moment before they
    // run again: one that is out now is still where a player saw it.
    Vec2 lastShown(const spa::Target& t) {
        Vec2 found{};
        bool any = false;
        for (const Seen* s : hand_.look().every(t.picture))
            if (s->z == t.z && s->shown) found = s->middle(), any = true;
        if (!any) throw Stuck(std::string("no longer there: ") + t.what);
        return found;
    }

    Hand& hand_;
    Album& album_;
};

}  // namespace

bool seesSpa(const SceneView& view) {
    return view.has(kSpaBackdrop) && !seesPimple(view);
}

void playSpa(Hand& hand, Album& album) {
    Spa(hand, album).play();
}

}  // namespace glimmora::autoplay
