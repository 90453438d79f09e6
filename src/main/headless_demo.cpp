// The stand-in for the windowed game where there is no display: plays the first screen
// headless and says where it ended.
#include "main/headless_demo.h"

#include <cstdio>
#include <string>

#include "main/driver/driver.h"
#include "main/driver/driver_json.h"

namespace glimmora {

int runHeadlessDemo(const DriverOptions& options) {
    DriverOptions demo = options;
    demo.launch = true;
    Driver driver(demo);
    // The splash's play button sits at (398, 177) in design units.
    for (const char* command : {"wait 1", "tap 398 177", "wait 1"}) {
        nlohmann::json answer = driver.execute(command);
        if (!answer.value("ok", false)) {
            std::fprintf(stderr, "glimmora: demo step '%s' failed: %s\n", command,
                         answerLine(answer).c_str());
            return 1;
        }
    }
    const nlohmann::json running = driver.state()["running"];
    std::printf("%s\n", running.is_string() ? running.get<std::string>().c_str() : "(no scene)");
    return 0;
}

}  // namespace glimmora
