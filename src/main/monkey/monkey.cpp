// A monkey run: the driver, the hand's moves until the time is up, the watch kept on every
// frame, and the settings file read back at the end.
#include "main/monkey/monkey.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "app/saved_keys.h"
#include "main/driver/driver.h"
#include "main/driver/driver_json.h"
#include "main/monkey/monkey_checks.h"
#include "main/monkey/monkey_hand.h"
#include "platform/engine.h"
#include "platform/services/event_log.h"
#include "platform/services/platform.h"
#include "platform/services/random.h"

namespace glimmora {

namespace {

// A pushed room or popup over the hall: two scenes; never more.
constexpr size_t kMaxStack = 2;
constexpr double kMaxTransitionSeconds = 10;  // the game's fades take a second or so
constexpr int32_t kLastLevel = 20;            // the level map's last button
constexpr size_t kMaxProblems = 50;           // a fault repeated every frame says it once
// The monkey's own stream, apart from the game's so that its moves do not shift the game's
// draws from what the seed gives.
constexpr uint64_t kHandSeedMix = 0x6d6f6e6b65792121ull;

class Run {
  public:
    Run(const DriverOptions& driverOptions, const MonkeyOptions& options)
        : options_(options),
          driver_(makeDriver(driverOptions, options)),
          random_(driverOptions.seed ^ kHandSeedMix) {
        report_.seed = driverOptions.seed;
        start_ = driver_->engine().store().values();
        lastCoins_ = coins();
    }

    MonkeyReport play() {
        if (options_.startLevel > 0) {
            send("global SelectedLevel " + std::to_string(options_.startLevel));
            send("scene Hall");
        } else if (!options_.startScene.empty()) {
            send("scene " + options_.startScene);
        }
        MonkeyHand hand(
            *driver_, random_, [this](const std::string& c) { send(c); }, [this] { frame(); });
        double nextProgress = 60;
        while (now() < options_.seconds) {
            if (options_.betweenMoves) options_.betweenMoves(*driver_, now());
            ++report_.moves[hand.playOne()];
            for (const std::string& layer : hand.layersSeen()) ++report_.layers[layer];
            if (options_.progress && now() >= nextProgress) {
                options_.progress(progressLine());
                nextProgress += 60;
            }
        }
        hand.letGo();
        for (int i = 0; i < 60; ++i) frame();
        finish();
        return report_;
    }

  private:
    // The game launched, with every level open and coins to spend first when asked.
    static std::unique_ptr<Driver> makeDriver(DriverOptions o, const MonkeyOptions& options) {
        if (!options.allLevelsOpen) return std::make_unique<Driver>(o);
        o.launch = false;
        auto driver = std::make_unique<Driver>(o);
        eng::SettingsStore& store = driver->engine().store();
        store.setIntegerForKey(kEnableLevel.name,
                               std::max(store.getIntegerForKey(kEnableLevel.name), kLastLevel));
        store.setIntegerForKey(kCoinCollect.name,
                               std::max(store.getIntegerForKey(kCoinCollect.name), kMonkeyCoins));
        store.setIntegerForKey(kSkipBtnTrue.name, 1);
        store.flushNow();
        driver->execute("launch");
        return driver;
    }

    // Game time; once the game is shut down, its end.
    double now() const {
        return driver_ ? driver_->engine().director().getTotalTime() : report_.time;
    }
    int32_t coins() const { return driver_->engine().store().getIntegerForKey("CoinCollect"); }

    void problem(const std::string& what) {
        if (report_.problems.size() >= kMaxProblems) return;
        // Said once: the same fault seen again (every frame, say) adds nothing.
        if (!said_.insert(what).second) return;
        char when[32];
        std::snprintf(when, sizeof when, "%.2f s: ", now());
        report_.problems.push_back(when + what);
    }

    void send(const std::string& command) {
        const nlohmann::json answer = driver_->execute(command);
        if (!answer.is_object() || answer.value("ok", false) != true)
            problem("the driver refused '" + command + "': " + answer.dump());
    }

    void frame() {
        send("frames 1");
        watch();
    }

    // What must hold after every frame.
    void watch() {
        eng::Director& director = driver_->engine().director();
        const std::vector<eng::ScenePtr>& stack = director.getSceneStack();
        report_.deepestStack = std::max(report_.deepestStack, stack.size());
        std::set<std::string> classes;
        std::string names;
        for (const eng::ScenePtr& s : stack) {
            const std::string name = s ? s->layerClassName() : "null";
            names += (names.empty() ? "" : " ") + name;
            if (!classes.insert(name).second) problem("a scene twice on the stack: " + names);
        }
        if (stack.size() > kMaxStack) problem("the scene stack grew to " + names);
        eng::Scene* running = director.getCurrentScene();
        const std::string runningClass = running ? running->layerClassName() : "";
        if (running) ++report_.scenes[runningClass];
        const bool entered = runningClass != lastClass_;
        lastClass_ = runningClass;
        if (entered && stack.size() == 2 && stack[0] &&
            std::string(stack[0]->layerClassName()) == "Hall")
            watchPushed(runningClass);
        watchHall(runningClass, entered);

        if (director.isInTransition()) {
            if (++transitionFrames_ > kMaxTransitionSeconds * 60)
                problem("a transition that does not end");
        } else {
            transitionFrames_ = 0;
        }

        const int32_t c = coins();
        if (c != lastCoins_) {
            ++report_.coinChanges[c - lastCoins_];
            const std::string why = coinChangeProblem(lastCoins_, c);
            if (!why.empty()) problem(why);
            lastCoins_ = c;
        }
        const StoreValues& values = driver_->engine().store().values();
        const std::string lost = progressLossProblem(start_, values);
        if (!lost.empty()) problem(lost);
    }

    // A room or the pause popup come on stage over a hall; the spa says which of its two
    // treatments it plays.
    void watchPushed(const std::string& runningClass) {
        if (runningClass == "Pause_Popup") {
            ++report_.pausePopups;
        } else if (runningClass == "SpaView") {
            const nlohmann::json mode = driver_->state()["globals"]["WhichSpaLevel"];
            ++report_.rooms["SpaView " + (mode.is_number_integer() ? mode.dump() : "?")];
        } else if (runningClass == "MixerView" || runningClass == "PimpleView") {
            ++report_.rooms[runningClass];
        }
    }

    // Which levels' halls were played and whether each came to its result popup, won or lost:
    // read from the hall's own fields when one opens and once a second while it runs.
    void watchHall(const std::string& runningClass, bool entered) {
        if (runningClass != "Hall") return;
        if (!entered && ++hallFrames_ % 60 != 0) return;
        const nlohmann::json hall = driver_->state()["layers"]["Hall"];
        if (!hall.is_object()) return;
        if (entered) {
            ++report_.halls[hall.value("hallLevel", 0)];
            resultSeen_ = false;
        }
        const nlohmann::json result = hall.value("resultLayer", nlohmann::json());
        if (!resultSeen_ && result.is_array() && !result.empty() && !result[0].is_null()) {
            resultSeen_ = true;
            ++report_.resultPopups[hall.value("levelWon", false) ? "won" : "lost"];
        }
    }

    std::string progressLine() const {
        char line[160];
        eng::Scene* running = driver_->engine().director().getCurrentScene();
        std::snprintf(line, sizeof line, "monkey: %.0f s of %.0f s played, in %s, %zu problems",
                      now(), options_.seconds, running ? running->layerClassName() : "no scene",
                      report_.problems.size());
        return line;
    }

    // Shuts the game down as the phone would end it, then reads the file as the next start
    // would, and judges what it holds.
    void finish() {
        report_.time = now();
        report_.frames = driver_->engine().director().getTotalFrames();
        const StoreValues last = driver_->engine().store().values();
        const std::string path = driver_->engine().store().path();
        const std::string folder = driver_->dataFolder();
        driver_.reset();

        eng::EventLog events;
        eng::Platform platform(events, "en", folder);
        platform.setQuietStderr(true);
        eng::SettingsStore again(path, &platform);
        report_.store = storeJson(again);
        for (const eng::LogEvent& e : events.logs) problem("reading the store back: " + e.text);
        if (again.values() != last) problem("the settings file does not hold the last values");
        for (const std::string& p : storeProblems(again.values())) problem(p);
        const std::string lost = progressLossProblem(start_, again.values());
        if (!lost.empty()) problem(lost);
    }

    const MonkeyOptions& options_;
    std::unique_ptr<Driver> driver_;
    eng::Random random_;
    MonkeyReport report_;
    StoreValues start_;
    int32_t lastCoins_ = 0;
    int transitionFrames_ = 0;
    std::string lastClass_;
    uint64_t hallFrames_ = 0;
    bool resultSeen_ = false;
    std::set<std::string> said_;
};

}  // namespace

nlohmann::json MonkeyReport::toJson() const {
    nlohmann::json coins = nlohmann::json::object();
    for (const auto& [change, count] : coinChanges) coins[std::to_string(change)] = count;
    nlohmann::json hallsByLevel = nlohmann::json::object();
    for (const auto& [level, count] : halls) hallsByLevel[std::to_string(level)] = count;
    return {{"ok", ok()},
            {"seed", seed},
            {"time", time},
            {"frames", frames},
            {"moves", moves},
            {"scenes", scenes},
            {"layers", layers},
            {"deepestStack", deepestStack},
            {"coinChanges", coins},
            {"halls", hallsByLevel},
            {"rooms", rooms},
            {"pausePopups", pausePopups},
            {"resultPopups", resultPopups},
            {"problems", problems},
            {"store", store}};
}

MonkeyReport runMonkey(const DriverOptions& driver, const MonkeyOptions& options) {
    Run run(driver, options);
    return run.play();
}

}  // namespace glimmora
