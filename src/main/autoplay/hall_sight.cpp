// Reading the hall: a customer is a standing figure on stage with her poses and her bubbles
// hung below it; which pose is opaque says whether she walks or sits, the tint of the request
// icons which tool she wants now (the others are black silhouettes).
#include "main/autoplay/hall_sight.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace glimmora::autoplay {

namespace {

// The request icon of each tool, 1..4.
constexpr std::string_view kIcons[5] = {"", "DownPanelTool1.png", "Tool_0_PopUp.png",
                                        "Tool_1_PopUp.png", "Tool_3_PopUp.png"};
// A seated customer sits this far from her station's mark.
constexpr eng::Vec2 kSeatOffset{-15, -100};
constexpr float kAtSeat = 3;  // design units

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool white(const eng::Color3B& c) {
    return c.r == 255 && c.g == 255 && c.b == 255;
}

Customer readCustomer(const SceneView& view, const Seen& figure,
                      const std::vector<Station>& stations) {
    Customer c;
    c.middle = figure.middle();
    c.feet = figure.at();
    for (const Seen* part : view.children(figure)) {
        if (part->kind == SeenKind::Figure && startsWith(part->picture, "Sitting_girl_")) {
            c.arrived = part->opacity == 255;
        } else if (part->kind == SeenKind::Bar && part->is("GirlProgress.png")) {
            c.waiting = part->shown;
            c.patience = part->percent;
        } else if (part->is("PopUpGirl.png") && part->shown) {
            for (const Seen* icon : view.children(*part))
                for (int t = 1; t <= 4; ++t)
                    if (icon->is(kIcons[t]) && white(icon->color) && t > c.needs) c.needs = t;
        } else if (part->is("Timer_Done.png") && part->shown) {
            c.reward = true;
            c.rewardAt = part->at();
        }
    }
    for (size_t s = 0; s < stations.size(); ++s)
        if (std::hypot(c.feet.x - stations[s].seat.x, c.feet.y - stations[s].seat.y) < kAtSeat)
            c.station = static_cast<int>(s) + 1;
    if (!c.waiting) c.needs = 0;
    return c;
}

}  // namespace

HallSight seeHall(const SceneView& view) {
    HallSight h;
    for (const Seen* m : view.every("Hall_Highlight_Chair.png")) {
        const eng::Vec2 at = m->at();
        h.stations.push_back({at, {at.x + kSeatOffset.x, at.y + kSeatOffset.y}, m->opacity == 255});
    }
    for (const Seen& s : view.all())
        if (s.kind == SeenKind::Figure && s.shown && startsWith(s.picture, "Standing_girl_"))
            h.customers.push_back(readCustomer(view, s, h.stations));
    for (int k = 1; k <= 4; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "PanelTool_%d.png", k - 1);
        // The first one drawn is usually the panel's, but while a pimple treatment's countdown
        // runs the same picture stands on that customer, and may come first. The panel's own is
        // the lowest one.
        const Seen* first = view.find(name);
        const Seen* panel = first;
        for (const Seen* t : view.findAll(name))
            if (t->at().y < panel->at().y) panel = t;
        if (first) {
            h.toolShown[size_t(k)] = true;
            h.tool[size_t(k)] = first->at();
            h.panelTool[size_t(k)] = panel->at();
        }
    }
    for (const Seen* bar : view.every("Timer_Loading.png"))
        if (bar->kind == SeenKind::Bar) h.progress = static_cast<int>(std::lround(bar->percent));
    if (const Seen* plate = view.find("panel.png"))
        for (const Seen* t : view.texts())
            if (plate->box().containsPoint(t->middle())) h.toCome = numberIn(t->text).value_or(-1);
    return h;
}

}  // namespace glimmora::autoplay
