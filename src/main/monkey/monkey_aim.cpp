// The hall as the monkey's aim sees it, and the drags a child makes there.
#include "main/monkey/monkey_aim.h"

#include <vector>

#include "main/autoplay/screens.h"
#include "platform/services/random.h"

namespace glimmora {

namespace {

// A dragged customer hangs from the finger at her feet, and a dragged tool floats above it:
// how far below a station's mark and below a customer's middle the finger lifts.
constexpr float kBelowMark = 100;
constexpr float kToolLift = 60;
// Each end of a drag lands this far off its mark at most, each way, and a tap half as far:
// near enough most of the time, not always.
constexpr float kSlop = 30;
// How often the tool taken is not the one her bubble asks for.
constexpr double kWrongTool = 0.25;

eng::Vec2 near(eng::Vec2 p, eng::Random& random, float slop = kSlop) {
    const auto off = [&] { return static_cast<float>((random.uniformReal() * 2 - 1) * slop); };
    const float dx = off(), dy = off();
    return {p.x + dx, p.y + dy};
}

}  // namespace

std::optional<autoplay::HallSight> HallAim::look(const eng::Director& director) {
    view_.look(director);
    if (autoplay::screenOf(view_) != autoplay::Screen::Hall) return std::nullopt;
    return autoplay::seeHall(view_);
}

std::optional<eng::Vec2> HallAim::reward(const eng::Director& director, eng::Random& random) {
    const std::optional<autoplay::HallSight> hall = look(director);
    if (!hall) return std::nullopt;
    std::vector<eng::Vec2> rewards;
    for (const autoplay::Customer& c : hall->customers)
        if (c.reward) rewards.push_back(c.rewardAt);
    if (rewards.empty()) return std::nullopt;
    return near(rewards[size_t(random.uniformInt(0, int(rewards.size()) - 1))], random, kSlop / 2);
}

std::optional<ChildsDrag> HallAim::drag(const eng::Director& director, eng::Random& random) {
    const std::optional<autoplay::HallSight> seen = look(director);
    if (!seen) return std::nullopt;
    const autoplay::HallSight& hall = *seen;

    std::vector<int> tools, stations;  // the tools on the panel, the free stations
    for (int k = 1; k < int(hall.toolShown.size()); ++k)
        if (hall.toolShown[size_t(k)]) tools.push_back(k);
    for (size_t s = 0; s < hall.stations.size(); ++s)
        if (hall.stations[s].free) stations.push_back(int(s));
    // Those with something to do for them, each alike: to be seated, or to be given a tool.
    std::vector<const autoplay::Customer*> waiting;
    for (const autoplay::Customer& c : hall.customers) {
        const bool toSeat = c.waiting && c.arrived && !c.station && !stations.empty();
        const bool toServe = c.waiting && c.station && c.needs && !tools.empty();
        if (toSeat || toServe) waiting.push_back(&c);
    }
    if (waiting.empty()) return std::nullopt;
    const autoplay::Customer& c = *waiting[size_t(random.uniformInt(0, int(waiting.size()) - 1))];
    ChildsDrag d;
    if (!c.station) {
        const eng::Vec2 mark =
            hall.stations[size_t(stations[size_t(random.uniformInt(0, int(stations.size()) - 1))])]
                .marker;
        d = {c.middle, {mark.x, mark.y - kBelowMark}};
    } else {
        // Most often the tool she asks for.
        int tool = c.needs;
        if (random.uniformReal() < kWrongTool || !hall.toolShown[size_t(tool)])
            tool = tools[size_t(random.uniformInt(0, int(tools.size()) - 1))];
        d = {hall.tool[size_t(tool)], {c.middle.x, c.middle.y - kToolLift}};
    }
    return ChildsDrag{near(d.from, random), near(d.to, random)};
}

}  // namespace glimmora
