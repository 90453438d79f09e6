// The parent's gate against random play: the monkey player on the main screen for ten minutes, with
// the gate opened for it again and again, never passes into the parent's corner (its taps and
// short presses never hold one finger still on the padlock for three seconds).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver/driver_test_support.h"
#include "main/monkey/monkey.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

class GateMonkey : public ::testing::TestWithParam<uint64_t> {};

TEST_P(GateMonkey, RandomTapsAndPressesNeverOpenTheParentsCorner) {
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    options.seed = GetParam();
    MonkeyOptions monkey;
    monkey.seconds = 600;
    monkey.startScene = "Main_screen";
    int gatesOpened = 0, cornerSeen = 0;
    double logFrom = 0;
    monkey.betweenMoves = [&](Driver& d, double time) {
        const auto did = [&](const std::string& line) { return d.execute(line); };
        const json log = did("log " + std::to_string(logFrom));
        logFrom = time;
        for (const json& line : log["log"])
            if (line["text"] == "the parent's corner is open") ++cornerSeen;
        const json state = d.state();
        if (state["layers"].contains("ParentCorner")) ++cornerSeen;
        if (state["transition"] == true || state["layers"].contains("ParentGate")) return;
        // Back to the main screen wherever the monkey went, and the gate opened for it.
        if (state["running"] != "Main_screen" || state["layers"].contains("LanguageSelection")) {
            did("scene Main_screen");
            did("wait 2");
        }
        const json fields = d.state()["layers"]["Main_screen"];
        if (fields["panelClosed"] == true) {
            did("tap 70 981");
            did("wait 1.1");
        }
        const json button = did("nodes class=MenuItemImage tag=1004")["nodes"];
        if (button.size() != 1 || button[0]["enabled"] != true) return;
        const json& b = button[0]["bbox"];
        did("tap " + std::to_string(b[0].get<float>() + b[2].get<float>() / 2) + " " +
            std::to_string(b[1].get<float>() + b[3].get<float>() / 2));
        if (d.state()["layers"].contains("ParentGate")) ++gatesOpened;
    };
    const MonkeyReport report = runMonkey(options, monkey);
    EXPECT_TRUE(report.ok()) << report.toJson().dump(1);
    EXPECT_EQ(cornerSeen, 0);
    EXPECT_FALSE(report.layers.count("ParentCorner"));
    for (const char* key :
         {"ParentRelaxedPatience", "ParentTapToMove", "ParentTiltByTouch", "ParentHintsEveryTime"})
        EXPECT_FALSE(report.store.contains(key)) << key;
    // The monkey did play on the gate, a lot.
    EXPECT_GT(gatesOpened, 20);
    const auto onGate = report.layers.find("ParentGate");
    ASSERT_NE(onGate, report.layers.end());
    EXPECT_GT(onGate->second, 300);
    std::printf("seed %llu: %d gates opened, %d moves on the gate, %.0f s\n",
                static_cast<unsigned long long>(GetParam()), gatesOpened, onGate->second,
                report.time);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GateMonkey, ::testing::Values(31u, 32u, 33u));

}  // namespace
}  // namespace glimmora::testing
