// The steps of the save round, in a table.
#include "faults/save_round.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "faults/save_killer.h"
#include "platform/engine.h"

namespace faults {

using nlohmann::json;

// Must be set before playSaveRound, which dereferences it unchecked.
std::unique_ptr<glimmora::Driver> childDriver;
bool refusedWritesExpected = false;

glimmora::DriverOptions optionsFor(const std::string& folder) {
    glimmora::DriverOptions options;
    options.dataFolder = folder;
    options.quietLog = true;
    // Launching is left to the round, whose first step it is.
    options.launch = false;
    return options;
}

json ok(glimmora::Driver& driver, const std::string& line) {
    json answer = driver.execute(line);
    // An answer without an "ok" field counts as a refusal.
    if (answer.value("ok", false)) return answer;
    // rfind with position 0 tests for a prefix. All three conditions are needed, so a screenshot
    // refused for another reason still ends the child.
    const bool refusedWrite = refusedWritesExpected && line.rfind("screenshot ", 0) == 0 &&
                              answer.value("error", "").find("cannot write") != std::string::npos;
    if (refusedWrite) return answer;
    std::fprintf(stderr, "save round: %s -> %s\n", line.c_str(), answer.dump().c_str());
    ::_exit(5);
}

namespace {

// Taps the middle of the one node that matches.
void tapNode(glimmora::Driver& driver, const std::string& filters) {
    const json nodes = ok(driver, "nodes " + filters)["nodes"];
    // No match or several would make the tap ambiguous, so the child ends with status 6, distinct
    // from a refused command's 5.
    if (nodes.size() != 1) {
        std::fprintf(stderr, "save round: %zu nodes for %s\n", nodes.size(), filters.c_str());
        ::_exit(6);
    }
    // The box is x, y, width, height: 100, 40, 60, 20 gives a tap at 130, 50.
    const json& b = nodes[0]["bbox"];
    ok(driver, "tap " + std::to_string(b[0].get<float>() + b[2].get<float>() / 2) + " " +
                   std::to_string(b[1].get<float>() + b[3].get<float>() / 2));
}

// What a finished hall level saves, in one frame: the reward's coins, the level's stars and
// the unlocked level (the hall's own code for it is not in the game yet).
void saveProgress(glimmora::Driver& driver) {
    eng::SettingsStore& store = driver.engine().store();
    // Each call adds 30 coins, so consecutive saves differ. From 0 coins: 30 coins, level 2, 1
    // star, and EnableLevel at least 3. At 600 coins the level wraps to 1 with 0 stars.
    const int coins = store.getIntegerForKey("CoinCollect") + 30;
    const int level = 1 + (coins / 30) % 20;
    store.setIntegerForKey("CoinCollect", coins);
    store.setIntegerForKey("StarCount" + std::to_string(level), (coins / 30) % 4);
    // max keeps unlocked levels from being taken back when the level wraps, and min caps the value
    // offered at 21.
    store.setIntegerForKey(
        "EnableLevel", std::max(store.getIntegerForKey("EnableLevel"), std::min(21, level + 1)));
    store.flush();
    ok(driver, "frames 1");
}

struct Step {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    void (*play)(glimmora::Driver&);
};

// Played from top to bottom on one driver, so each step starts from the state the previous one
// left. The "progress" name appears twice in the report.
const Step kRound[] = {
    {"launch", [](glimmora::Driver& d) { ok(d, "launch"), ok(d, "wait 1"); }},
    {"level map", [](glimmora::Driver& d) { ok(d, "scene LevelScreen"), ok(d, "frames 1"); }},
    {"progress", saveProgress},
    {"language pick",
     [](glimmora::Driver& d) {
         ok(d, "scene LanguageSelection"), ok(d, "wait 1.6");
         tapNode(d, "texture=Language_3.png");
         ok(d, "wait 0.5");
     }},
    {"share",
     [](glimmora::Driver& d) {
         ok(d, "scene Main_screen"), ok(d, "wait 1.6");
         tapNode(d, "tag=1000");  // the gear
         ok(d, "wait 1.2");
         tapNode(d, "tag=1001");  // share
         ok(d, "frames 1");
     }},
    {"progress", saveProgress},
    {"java callbacks",
     [](glimmora::Driver& d) {
         ok(d, "java ScaleMyView 84"), ok(d, "java isAdColonyAdAvailable"), ok(d, "frames 1");
     }},
    {"in the background",
     [](glimmora::Driver& d) {
         ok(d, "background"), ok(d, "java AdColonyVideoShown"), ok(d, "foreground");
         ok(d, "frames 1");
     }},
    {"screenshot", [](glimmora::Driver& d) { ok(d, "screenshot shot.png"); }},
};

}  // namespace

void playSaveRound(int report) {
    for (const Step& step : kRound) {
        step.play(*childDriver);
        // Written only after the step has returned, so a child killed during a step leaves a
        // report ending with the step before it.
        writeReport(report, std::string(step.name) + "\n");
    }
}

}  // namespace faults
