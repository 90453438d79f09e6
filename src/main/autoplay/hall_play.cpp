// One decision per look, the most urgent first: a reward (it sends her out and calls the next
// customer in), a tool for the seated customer with the least patience, a station for the
// waiting customer with the least patience; otherwise a few frames pass.
#include "main/autoplay/hall_play.h"

#include <cmath>
#include <string>

#include "main/autoplay/hall_sight.h"
#include "main/autoplay/rooms.h"
#include "main/autoplay/screens.h"

namespace glimmora::autoplay {

namespace {

using eng::Vec2;

constexpr double kLevelWithin = 40 * 60;  // seconds of game time for one level, rooms included
constexpr int kIdleFrames = 6;            // between looks with nothing to do
constexpr double kDragSeconds = 0.3;
constexpr float kToolLift = 60;  // a dragged tool floats this far above the finger
// A customer is dragged by her figure, which hangs from the finger at her feet: this far
// below a station's mark puts the mark inside her.
constexpr float kBelowMark = 100;
constexpr int kAfterSeat = 20;    // frames: touch is off 0.3 s after a drop, she moves 0.3 s
constexpr float kSeatTaken = 40;  // design units: someone sits there already
constexpr int kMissesAllowed = 200;

// The waiting customer (of those passing `pick`) with the least patience left, or null.
template <typename Pick>
const Customer* mostUrgent(const HallSight& h, Pick pick) {
    const Customer* best = nullptr;
    for (const Customer& c : h.customers)
        if (c.waiting && pick(c) && (!best || c.patience < best->patience)) best = &c;
    return best;
}

// A free station nobody sits at, or 0.
int freeStation(const HallSight& h) {
    for (size_t s = 0; s < h.stations.size(); ++s) {
        const Station& st = h.stations[s];
        if (!st.free) continue;
        bool taken = false;
        for (const Customer& c : h.customers)
            taken = taken || std::hypot(c.feet.x - st.seat.x, c.feet.y - st.seat.y) < kSeatTaken;
        if (!taken) return static_cast<int>(s) + 1;
    }
    return 0;
}

class Hall {
  public:
    explicit Hall(HallPlay& play) : p_(play), hand_(play.hand) {}

    void play() {
        // A slow player takes longer in the rooms too.
        const double until = hand_.now() + kLevelWithin * (1 + hand_.style().think);
        while (true) {
            if (hand_.now() > until) throw Stuck("the level did not end");
            const Screen screen = screenOf(hand_.look());
            if (screen == Screen::Result) return;
            if (screen == Screen::Pause) {
                resume();
                continue;
            }
            if (screen != Screen::Hall) {
                hand_.frames(kIdleFrames);
                continue;
            }
            if (!step()) hand_.frames(kIdleFrames);
        }
    }

  private:
    // What to do next, the most urgent first.
    struct Choice {
        enum Kind { Nothing, Reward, Tool, Seat } kind = Nothing;
        Customer customer;
        Vec2 from, to;  // the tool's home and where it goes; the customer and her station
        Vec2 tapTo;     // with taps only: the customer's middle; the station's chair
    };

    static bool wantsTool(const HallSight& h, const Customer& c) {
        return c.station && c.needs && h.toolShown[size_t(c.needs)];
    }
    static bool wantsSeat(const Customer& c) { return c.arrived && !c.station; }

    Choice give(const HallSight& h, const Customer& c) const {
        // The panel's own tool: a customer's countdown shows the same picture, and a drag or
        // tap that starts on it picks up nothing.
        const Vec2 from = h.panelTool[size_t(c.needs)];
        return {Choice::Tool, c, from, {c.middle.x, c.middle.y - kToolLift}, c.middle};
    }
    static Choice seat(const HallSight& h, const Customer& c, int station) {
        const Vec2 mark = h.stations[size_t(station - 1)].marker;
        return {Choice::Seat, c, c.middle, {mark.x, mark.y - kBelowMark}, mark};
    }

    Choice choose(const HallSight& h) const {
        const int station = freeStation(h);
        if (hand_.style().think > 0) {
            // A slow player cannot serve everyone at once: she minds whoever has the least
            // patience left, seated or not, and collects rewards when nobody waits on her.
            const Customer* best = mostUrgent(
                h, [&](const Customer& c) { return wantsTool(h, c) || (wantsSeat(c) && station); });
            if (best) return best->station ? give(h, *best) : seat(h, *best, station);
        }
        for (const Customer& r : h.customers)
            if (r.reward) return {Choice::Reward, r, {}, {}, {}};
        if (const Customer* c = mostUrgent(h, [&](const Customer& c) { return wantsTool(h, c); }))
            return give(h, *c);
        if (const Customer* c = mostUrgent(h, wantsSeat); c && station) return seat(h, *c, station);
        return {};
    }

    // One decision on a fresh look; false when there was nothing to do. A slow player, having
    // seen something to do, thinks first and then acts on what is there by then.
    bool step() {
        HallSight h = seeHall(hand_.look());
        p_.report.progress = h.progress;
        note(h);
        Choice c = choose(h);
        if (c.kind == Choice::Nothing) return false;
        if (hand_.style().think > 0) {
            hand_.think();
            if (screenOf(hand_.look()) != Screen::Hall) return true;
            h = seeHall(hand_.look());
            c = choose(h);
            if (c.kind == Choice::Nothing) return true;
        }
        switch (c.kind) {
            case Choice::Reward:
                hand_.tap(c.customer.rewardAt);
                ++p_.report.served;
                if (p_.say)
                    p_.say("level " + std::to_string(p_.report.level) + ": customer served (" +
                           std::to_string(p_.report.served) + " of " +
                           std::to_string(p_.report.customers) + ")");
                return true;
            case Choice::Tool: {
                bring(c);
                hand_.frames(1);  // the room takes the stage
                const Screen room = screenOf(hand_.look());
                if (roomOf(room)) {
                    ++p_.report.treatments;
                    p_.moment(Moment::RoomOpened);
                    playRoom(room, hand_, p_.album);
                    p_.moment(Moment::RoomLeft);
                } else {
                    miss("a tool");
                }
                return true;
            }
            case Choice::Seat:
                bring(c);
                hand_.frames(kAfterSeat);
                return true;
            case Choice::Nothing:
                break;
        }
        return false;
    }

    // A tool to a customer, a customer to a station: dragged, or with taps only, tapped and then
    // the place tapped (the parent's tap to move).
    void bring(const Choice& c) {
        if (!hand_.style().taps) {
            hand_.drag(c.from, c.to, kDragSeconds);
            return;
        }
        hand_.tap(c.from);
        hand_.tap(c.tapTo);
    }

    // The pause popup was not asked for; resume (the first plate).
    void resume() {
        const auto plates = hand_.look().findAll("Pause_name-panel.png");
        if (!plates.empty()) {
            const Seen* top = plates.front();
            for (const Seen* s : plates)
                if (s->middle().y > top->middle().y) top = s;
            hand_.tap(top->middle());
        }
        hand_.frames(30);
    }

    void miss(const char* what) {
        if (++misses_ > kMissesAllowed) throw Stuck(std::string("the hall keeps refusing ") + what);
    }

    // Keeps a picture of the hall at its fullest.
    void note(const HallSight& h) {
        const int crowd = static_cast<int>(h.customers.size());
        if (!p_.keepBusyPicture || crowd <= crowd_) return;
        crowd_ = crowd;
        p_.album.take("hall-level-" + std::to_string(p_.report.level), true);
    }

    HallPlay& p_;
    Hand& hand_;
    int misses_ = 0;
    int crowd_ = 0;
};

}  // namespace

void playHall(HallPlay& play) {
    Hall(play).play();
}

}  // namespace glimmora::autoplay
