// Headless autoplay: a driver on its own folder, the levels before the first one counted as
// played when the folder's progress does not reach it, then the run and its summary.
#include "main/autoplay_run.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "main/driver/driver.h"
#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace glimmora {

namespace {

// Processor time the process has used, not wall time, so only the difference between two readings
// means anything.
double cpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace

std::string autoplayFolder(const DriverOptions& options) {
    if (!options.dataFolder.empty()) return options.dataFolder;
    // TMPDIR when it names a folder by an absolute path, else /tmp (said once when TMPDIR was
    // set to something else).
    std::string base = absoluteFolderIn("TMPDIR");
    std::error_code ec;
    // With the error code passed, a folder that is missing or cannot be read gives false here
    // instead of an exception.
    if (base.empty() || !std::filesystem::is_directory(base, ec)) {
        const char* given = std::getenv("TMPDIR");
        if (given && *given)
            std::fprintf(stderr,
                         "glimmora: TMPDIR '%s' is not an absolute path to a folder; using /tmp\n",
                         given);
        // Ends in a slash because the new folder's name is appended to it as it stands.
        base = "/tmp/";
    }
    std::string tmpl = base + "glimmora-autoplay-XXXXXX";
    // mkdtemp writes the unique name over the six X's in tmpl's own buffer and makes the folder,
    // so afterwards tmpl holds the real path.
    if (!::mkdtemp(tmpl.data())) {
        std::fprintf(stderr, "glimmora: cannot make a folder for the autoplay in %s: %s\n",
                     base.c_str(), std::strerror(errno));
        // Callers take the empty string as failure and return 2 without a message of their own.
        return {};
    }
    return tmpl + "/";
}

void openLevelsBefore(eng::SettingsStore& store, int first) {
    // Progress is only ever raised: with first 5, a stored 3 becomes 5 and a stored 7 stays. Level
    // 1 needs nothing opened.
    if (first <= 1 || store.getIntegerForKey("EnableLevel") >= first) return;
    store.setIntegerForKey("EnableLevel", first);
    store.flush();
}

autoplay::AutoplayOptions autoplayOptions(const CommandLine& cl, const std::string& folder,
                                          autoplay::Snapshot snapshot) {
    autoplay::AutoplayOptions o;
    o.first = cl.firstLevel;
    o.last = cl.lastLevel;
    o.style.think = cl.think;
    // When no comfort settings were given, both style switches keep their defaults.
    if (cl.driver.comfort) {
        o.style.taps = (*cl.driver.comfort)[static_cast<size_t>(Comfort::TapToMove)];
        o.style.tiltByTouch = (*cl.driver.comfort)[static_cast<size_t>(Comfort::TiltByTouch)];
    }
    // Adds the slash only where it is missing: "/tmp/a" and "/tmp/a/" both give
    // "/tmp/a/pictures/".
    if (cl.pictures)
        o.pictures = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "pictures/";
    o.snapshot = std::move(snapshot);
    o.say = [](const std::string& line) {
        // Flushed line by line, so progress shows at once even when the output goes to a pipe or a
        // file.
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    return o;
}

int reportAutoplay(const autoplay::AutoplayResult& result, const CommandLine& cl,
                   const std::string& folder, double gameSeconds, double cpu) {
    int won = 0, stars = 0;
    for (const autoplay::LevelReport& r : result.plays) {
        won += r.won;
        if (r.won) stars += r.stars;
    }
    int coins = result.plays.empty() ? 0 : result.plays.back().coinsTotal;
    // A map count other than zero replaces the last play's total; at zero that total stands.
    if (result.mapCoins) coins = result.mapCoins;
    std::printf(
        "autoplay: levels %d to %d, %d won, %d stars, %d coins; %.0f s of game time in "
        "%.1f s of CPU time\n",
        cl.firstLevel, cl.lastLevel, won, stars, coins, gameSeconds, cpu);
    if (!result.pictures.empty())
        std::printf("autoplay: pictures of the way in %s\n",
                    std::filesystem::path(result.pictures.front()).parent_path().c_str());
    std::printf("autoplay: saved progress in %s\n", folder.c_str());
    // ./play.sh is there only beside a build folder's program, not an installed one.
    if (cl.firstLevel == 1 && cl.lastLevel == 1)
        std::printf("autoplay: more levels: glimmora --headless --autoplay 1-20%s\n",
                    cl.installed ? "" : " (./play.sh --headless --autoplay 1-20)");
    // Flushed before the error is written, so the summary comes first when both streams go to the
    // same place.
    std::fflush(stdout);
    if (!result.ok) {
        std::fprintf(stderr, "glimmora: autoplay: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}

int runHeadlessAutoplay(const CommandLine& cl) {
    const std::string folder = autoplayFolder(cl.driver);
    if (folder.empty()) return 2;
    const double cpuStart = cpuSeconds();
    try {
        DriverOptions options = cl.driver;
        options.dataFolder = folder;
        // The launch is held back so that the store can be changed first; the "launch" command
        // below then starts the game on the opened levels.
        options.launch = false;
        // The game's debug lines come by the hundred a second in some rooms.
        options.quietLog = true;
        Driver driver(options);
        eng::Engine& engine = driver.engine();
        openLevelsBefore(engine.store(), cl.firstLevel);
        driver.execute("launch");
        // The frame callback runs one main loop and, through the comma operator, always returns
        // true: unlike the desktop's pacer, it never asks the play to stop.
        const autoplay::AutoplayResult result = autoplay::autoplay(
            engine, [&engine] { return engine.director().mainLoop(), true; },
            autoplayOptions(cl, folder, [&driver](const std::string& path) {
                return driver.options().screenshot(driver.engine(), path);
            }));
        return reportAutoplay(result, cl, folder, engine.director().getTotalTime(),
                              cpuSeconds() - cpuStart);
    } catch (const std::exception& e) {
        // Anything thrown from the driver's construction to the summary ends here with status 2,
        // whereas a play that reports its own failure returns 1 through reportAutoplay.
        std::fprintf(stderr, "glimmora: %s\n", e.what());
        return 2;
    }
}

}  // namespace glimmora
