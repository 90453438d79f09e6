// The stand-in for the windowed game where there is no display: plays the first screen
// headless, keeps a picture of the splash and of the screen that play opens, and says where
// it ended.
#include "main/headless_demo.h"

#include <cstdio>
#include <string>

#include "main/driver/driver.h"
#include "main/driver/driver_json.h"

namespace glimmora {

namespace {

// Runs one driver command; false (with a line on standard error) when it failed.
bool step(Driver& driver, const std::string& command, nlohmann::json* answer = nullptr) {
    nlohmann::json a = driver.execute(command);
    if (!a.value("ok", false)) {
        std::fprintf(stderr, "glimmora: demo step '%s' failed: %s\n", command.c_str(),
                     answerLine(a).c_str());
        return false;
    }
    if (answer) *answer = std::move(a);
    return true;
}

// Saves the current frame; a failed picture is reported but does not stop the demo.
void picture(Driver& driver, const std::string& file, const char* what) {
    nlohmann::json answer;
    if (step(driver, "screenshot " + file, &answer))
        std::fprintf(stderr, "glimmora: %s: %s\n", what,
                     answer.value("file", std::string(file)).c_str());
}

}  // namespace

int runHeadlessDemo(const DriverOptions& options) {
    DriverOptions demo = options;
    demo.launch = true;
    Driver driver(demo);
    if (!step(driver, "wait 1")) return 1;
    picture(driver, "demo-splash.png", "the splash");
    // The splash's play button sits at (398, 177) in design units.
    if (!step(driver, "tap 398 177") || !step(driver, "wait 1")) return 1;
    picture(driver, "demo-after-play.png", "after tapping play");
    const nlohmann::json running = driver.state()["running"];
    std::printf("%s\n", running.is_string() ? running.get<std::string>().c_str() : "(no scene)");
    return 0;
}

}  // namespace glimmora
