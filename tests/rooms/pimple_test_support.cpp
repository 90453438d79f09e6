/*
 * Opens the pimple room through driver commands and finds sounds in the game's log for its tests.
 * The look and level globals are set before the room is created, whether it runs alone or is
 * pushed over a running hall. Both sound lookups share one filter.
 */
#include "rooms/pimple_test_support.h"

#include "platform/engine.h"
#include "rooms/pimple/pimple_view.h"

namespace glimmora::testing {

using nlohmann::json;

void PimpleTest::open(int look, int level) {
    run("global SelectedCharacter " + std::to_string(look));
    run("global SelectedLevel " + std::to_string(level));
    run("scene PimpleView");
}

void PimpleTest::openOverHall(int look, int level) {
    run("scene Hall");
    run("global SelectedCharacter " + std::to_string(look));
    run("global SelectedLevel " + std::to_string(level));
    // What the hall does when the pimple tool reaches a customer: the room over the hall.
    driver_->engine().director().pushScene(PimpleView::scene());
    frames(1);
    // ASSERT leaves only this helper; the calling test runs on unless it checks HasFatalFailure
    // itself.
    ASSERT_EQ(state()["running"], "PimpleView");
}

std::vector<double> PimpleTest::effectTimes(const std::string& file, double since) {
    std::vector<double> times;
    const json log = logSince(since);
    for (const json& e : log["sounds"])
        if (e["op"] == "effect" && e["file"] == file) times.push_back(e["t"].get<double>());
    return times;
}

double PimpleTest::firstEffect(const std::string& file, double since) {
    const std::vector<double> times = effectTimes(file, since);
    return times.empty() ? -1 : times.front();
}

}  // namespace glimmora::testing
