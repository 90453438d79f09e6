// The driver's commands. Each handler checks every argument and precondition first and only
// then acts, so a refused command leaves the game exactly as it was.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/globals_registry.h"
#include "bridge/java_callbacks.h"
#include "launch/native_entry.h"
#include "launch/scene_registry.h"
#include "main/driver/command_syntax.h"
#include "main/driver/driver.h"
#include "main/driver/driver_json.h"
#include "main/driver/node_filter.h"
#include "platform/app/application.h"
#include "platform/director/transition.h"
#include "platform/engine.h"

namespace glimmora {

namespace {

// Handlers that take arguments test this after parsing them, so a malformed command is refused for
// its arguments even before the launch.
constexpr const char* kNotLaunched = "the game is not launched yet (use launch)";
// A value is a number or a flag: no text of this length is one.
constexpr size_t kMaxValueBytes = 64;

// Frames in S seconds of game time; nullopt when S is negative or too long.
std::optional<uint64_t> framesFor(const std::string& seconds) {
    // Text that is no number and a negative number both end in nullopt, which leaves the caller
    // one refusal for them.
    auto s = parseNumber(seconds);
    if (!s || *s < 0) return std::nullopt;
    // Game time runs at 60 frames a second and is rounded to the nearest frame: 0.5 gives 30, 0.01
    // gives 0.6 and so 1, and 0.008 gives 0.48 and so 0.
    const double frames = std::round(*s * 60.0);
    // Compared as a double, before the cast: converting a double that does not fit into uint64_t
    // is undefined behaviour.
    if (frames > static_cast<double>(Driver::kMaxFrames)) return std::nullopt;
    return static_cast<uint64_t>(frames);
}

std::optional<eng::Vec2> pointFrom(const std::string& x, const std::string& y) {
    // One bad coordinate rejects the pair, so a handler never acts on half a point.
    auto px = parseFloat32(x), py = parseFloat32(y);
    if (!px || !py) return std::nullopt;
    return eng::Vec2{*px, *py};
}

// A plain file name inside the writable folder: no folders, nothing that climbs out of it.
bool isPlainFileName(const std::string& name) {
    // The empty name, "." and ".." would name a folder once appended to the folder's path. A NUL
    // byte would cut the name short wherever the path is handed on as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

// Each row holds the name, the fewest and the most arguments, the usage text and the handler.
// Handlers index args up to the row's minimum without testing the size and test it only for what
// is optional, so lowering a minimum here means adding a size check to the handler.
const std::vector<Driver::Command>& Driver::commands() {
    static const std::vector<Command> table = {
        {"launch", 0, 0, "launch", &Driver::cmdLaunch},
        {"wait", 1, 1, "wait SECONDS", &Driver::cmdWait},
        {"frames", 1, 1, "frames N", &Driver::cmdFrames},
        {"down", 2, 3, "down X Y [ID]", &Driver::cmdDown},
        {"move", 2, 3, "move X Y [ID]", &Driver::cmdMove},
        {"up", 2, 3, "up X Y [ID]", &Driver::cmdUp},
        {"tap", 2, 2, "tap X Y", &Driver::cmdTap},
        {"drag", 4, 5, "drag X1 Y1 X2 Y2 [SECONDS]", &Driver::cmdDrag},
        {"back", 0, 0, "back", &Driver::cmdBack},
        {"tilt", 3, 3, "tilt X Y Z", &Driver::cmdTilt},
        {"background", 0, 0, "background", &Driver::cmdBackground},
        {"foreground", 0, 0, "foreground", &Driver::cmdForeground},
        {"surface-recreated", 0, 0, "surface-recreated", &Driver::cmdSurfaceRecreated},
        {"java", 1, 2,
         "java ScaleMyView TEXT | isAdColonyAdAvailable | AdColonyVideoShown | saveShareCallback",
         &Driver::cmdJava},
        {"store-set", 3, 3, "store-set KEY int|bool|float VALUE", &Driver::cmdStoreSet},
        {"global", 2, 2, "global NAME VALUE", &Driver::cmdGlobal},
        {"scene", 1, 1, "scene CLASS", &Driver::cmdScene},
        {"state", 0, 0, "state", &Driver::cmdState},
        {"nodes", 0, 64, "nodes [KEY=VALUE]... (class, texture, text, tag, shown, layer)",
         &Driver::cmdNodes},
        {"log", 0, 1, "log [SINCE]", &Driver::cmdLog},
        {"screenshot", 1, 1, "screenshot FILE", &Driver::cmdScreenshot},
        {"files", 0, 0, "files", &Driver::cmdFiles},
        {"quit", 0, 0, "quit", &Driver::cmdQuit},
    };
    return table;
}

// The one handler that needs launched_ to be clear; the others that look at it need it set.
nlohmann::json Driver::cmdLaunch(const Args&) {
    if (launched_) return failure("the game is already launched");
    launchGame();
    return success();
}

nlohmann::json Driver::cmdWait(const Args& args) {
    auto frames = framesFor(args[0]);
    // The limit is turned back into seconds by whole division, so a remainder of kMaxFrames is
    // dropped from the text while framesFor still compares exact frames.
    if (!frames)
        return failure("SECONDS must be a number from 0 to " + std::to_string(kMaxFrames / 60));
    if (!launched_) return failure(kNotLaunched);
    runFrames(*frames);
    return clockAnswer();
}

nlohmann::json Driver::cmdFrames(const Args& args) {
    auto n = parseInteger(args[0]);
    // The sign is tested before the cast, because -1 as uint64_t reads 18446744073709551615. Zero
    // is accepted and asks for no frames.
    if (!n || *n < 0 || static_cast<uint64_t>(*n) > kMaxFrames)
        return failure("N must be a whole number from 0 to " + std::to_string(kMaxFrames));
    if (!launched_) return failure(kNotLaunched);
    runFrames(static_cast<uint64_t>(*n));
    return clockAnswer();
}

// The common body of down, move and up, which differ only in the phase they pass. It queues the
// touch and runs no frame, so game time passes between a press and its release only if a command
// such as wait or frames comes between them.
nlohmann::json Driver::touchCommand(eng::TouchPhase phase, const Args& args) {
    auto p = pointFrom(args[0], args[1]);
    if (!p) return failure("X and Y must be numbers (design units)");
    // Which finger: a second one is any other id.
    auto id = args.size() > 2 ? parseInt32(args[2]) : std::optional<int32_t>(0);
    // A missing ID means finger 0. An ID such as -1 parses as a 32-bit number but is still refused
    // here.
    if (!id || *id < 0) return failure("ID must be a whole number from 0 to 2147483647");
    if (!launched_) return failure(kNotLaunched);
    queueTouch(phase, *p, *id);
    return success();
}

nlohmann::json Driver::cmdDown(const Args& args) {
    return touchCommand(eng::TouchPhase::Began, args);
}
nlohmann::json Driver::cmdMove(const Args& args) {
    return touchCommand(eng::TouchPhase::Moved, args);
}
nlohmann::json Driver::cmdUp(const Args& args) {
    return touchCommand(eng::TouchPhase::Ended, args);
}

// Press and release are each followed by a frame of their own, so the game sees the finger down
// for one frame before it lifts. A tap therefore advances the clock by two frames, unlike down and
// up, which leave it alone.
nlohmann::json Driver::cmdTap(const Args& args) {
    auto p = pointFrom(args[0], args[1]);
    if (!p) return failure("X and Y must be numbers (design units)");
    if (!launched_) return failure(kNotLaunched);
    queueTouch(eng::TouchPhase::Began, *p);
    runFrames(1);
    queueTouch(eng::TouchPhase::Ended, *p);
    runFrames(1);
    return clockAnswer();
}

// Plays a whole gesture: a press, evenly spaced moves and a release, with one frame after each. At
// the default 0.5 seconds that is 1 + 30 + 1 = 32 frames, so the clock advances slightly more than
// SECONDS.
nlohmann::json Driver::cmdDrag(const Args& args) {
    auto from = pointFrom(args[0], args[1]);
    auto to = pointFrom(args[2], args[3]);
    if (!from || !to) return failure("X1 Y1 X2 Y2 must be numbers (design units)");
    auto frames = framesFor(args.size() > 4 ? args[4] : "0.5");
    if (!frames)
        return failure("SECONDS must be a number from 0 to " + std::to_string(kMaxFrames / 60));
    if (!launched_) return failure(kNotLaunched);
    // SECONDS of 0 gives no frames, and the loop below would then be skipped, lifting the finger
    // at the end point without any move. At least one move is kept.
    const uint64_t moves = std::max<uint64_t>(1, *frames);
    queueTouch(eng::TouchPhase::Began, *from);
    runFrames(1);
    for (uint64_t i = 1; i <= moves; ++i) {
        // The last move lands exactly on the end point, whatever the rounding on the way.
        const double f = static_cast<double>(i) / static_cast<double>(moves);
        // A straight line from start to end: going from x 100 to x 200 in 30 moves, move 15 has f
        // = 0.5 and lands on 150.
        const eng::Vec2 p = i == moves
                                ? *to
                                : eng::Vec2{static_cast<float>(from->x + (to->x - from->x) * f),
                                            static_cast<float>(from->y + (to->y - from->y) * f)};
        queueTouch(eng::TouchPhase::Moved, p);
        runFrames(1);
    }
    // Released where the last move ended, so the release adds no movement of its own.
    queueTouch(eng::TouchPhase::Ended, *to);
    runFrames(1);
    return clockAnswer();
}

// Only queues the key. No frame is run here, so the caller has to advance the clock with a later
// command.
nlohmann::json Driver::cmdBack(const Args&) {
    if (!launched_) return failure(kNotLaunched);
    engine_->input().queueBack();
    return success();
}

nlohmann::json Driver::cmdTilt(const Args& args) {
    auto x = parseNumber(args[0]), y = parseNumber(args[1]), z = parseNumber(args[2]);
    if (!x || !y || !z) return failure("X Y Z must be numbers (g)");
    if (!launched_) return failure(kNotLaunched);
    eng::Acceleration a;
    a.x = *x;
    a.y = *y;
    a.z = *z;
    // Stamped with the director's total time, the same clock that `state` reports, so the stamps
    // follow the frames run and not the wall clock.
    a.timestamp = engine_->director().getTotalTime();
    engine_->input().queueAcceleration(a);
    return success();
}

nlohmann::json Driver::cmdBackground(const Args&) {
    eng::Application* app = engine_->application();
    // The application pointer can be null, so it is tested together with launched_ before the call
    // below uses it.
    if (!launched_ || !app) return failure(kNotLaunched);
    // Called directly and not queued, so the game's handler has returned by the time the answer is
    // made.
    app->applicationDidEnterBackground();
    return success();
}

nlohmann::json Driver::cmdForeground(const Args&) {
    eng::Application* app = engine_->application();
    if (!launched_ || !app) return failure(kNotLaunched);
    app->applicationWillEnterForeground();
    return success();
}

nlohmann::json Driver::cmdSurfaceRecreated(const Args&) {
    if (!launched_) return failure(kNotLaunched);
    // Uses the window size the driver was built with, so the game is told of a new surface with
    // unchanged dimensions.
    nativeSurfaceCreated(options_.windowWidth, options_.windowHeight);
    return success();
}

// The table allows one or two arguments for every callback, so the exact count is settled here, by
// name: ScaleMyView needs its text and the other three refuse one.
nlohmann::json Driver::cmdJava(const Args& args) {
    const std::string& name = args[0];
    const bool takesText = name == "ScaleMyView";
    if (!takesText && name != "isAdColonyAdAvailable" && name != "AdColonyVideoShown" &&
        name != "saveShareCallback")
        return failure("unknown Java callback '" + name +
                       "' (ScaleMyView, isAdColonyAdAvailable, AdColonyVideoShown, "
                       "saveShareCallback)");
    if (takesText && args.size() != 2) return failure("usage: java ScaleMyView TEXT");
    if (!takesText && args.size() != 1) return failure(name + " takes no argument");
    if (!launched_) return failure(kNotLaunched);
    // The driver runs on the frame thread, so callbacks are delivered directly.
    if (takesText) {
        ScaleMyView(args[1]);
    } else if (name == "isAdColonyAdAvailable") {
        isAdColonyAdAvailable();
    } else if (name == "AdColonyVideoShown") {
        AdColonyVideoShown();
    } else {
        // Reached only for saveShareCallback, because other names were refused above. A new
        // callback needs both an entry in that check and a branch of its own here, or it would end
        // up in this one.
        saveShareCallback();
    }
    return success();
}

// Does not ask for a launch, so keys can be put in place before `launch` and be there when the
// game starts. Each branch parses its value completely before it writes, so a refused value leaves
// the key as it was.
nlohmann::json Driver::cmdStoreSet(const Args& args) {
    const std::string& key = args[0];
    const std::string& type = args[1];
    const std::string& text = args[2];
    if (key.empty()) return failure("KEY must not be empty");
    // The store's file is JSON: two keys that differ only in malformed bytes would be written
    // as one.
    if (!isValidUtf8(key)) return failure("KEY must be valid UTF-8");
    eng::SettingsStore& store = engine_->store();
    // An empty reason means that the store accepts the key; otherwise its text goes into the
    // answer.
    if (const std::string why = store.refusalFor(key); !why.empty())
        return failure("KEY cannot be kept: " + why);
    if (text.size() > kMaxValueBytes)
        return failure("VALUE must be at most " + std::to_string(kMaxValueBytes) + " bytes");
    if (type == "int") {
        auto v = parseInt32(text);
        if (!v) return failure("VALUE must be a 32-bit whole number");
        store.setIntegerForKey(key, *v);
    } else if (type == "bool") {
        auto v = parseFlag(text);
        if (!v) return failure("VALUE must be true or false");
        store.setBoolForKey(key, *v);
    } else if (type == "float") {
        auto v = parseFloat32(text);
        if (!v) return failure("VALUE must be a finite number");
        store.setFloatForKey(key, *v);
    } else {
        // The type is judged last, so an unknown type with an overlong value is refused for the
        // value. Nothing has been written when this line is reached.
        return failure("the type must be int, bool or float");
    }
    // On disk before the answer, not at the end of the next frame as the game's saves are.
    if (!store.flushNow())
        return failure("the value was set but the settings file was not written");
    return success();
}

// Needs no launch either. An unknown name and an unsuitable value both come back as false, which
// is why the message covers the two cases together.
nlohmann::json Driver::cmdGlobal(const Args& args) {
    if (!setGlobalByName(args[0], args[1]))
        return failure("no settable global '" + args[0] + "' takes the value '" + args[1] + "'");
    return success();
}

nlohmann::json Driver::cmdScene(const Args& args) {
    SceneFactory factory = sceneFactory(args[0]);
    if (!factory) {
        std::string known;
        // The separator is added only once something is in the list, giving "A, B" with no comma
        // at either end.
        for (const std::string& c : sceneClasses()) known += (known.empty() ? "" : ", ") + c;
        return failure("unknown scene class '" + args[0] + "' (" + known + ")");
    }
    if (!launched_) return failure(kNotLaunched);
    // The scene is built only now, after the checks, so a refused command constructs nothing.
    engine_->director().replaceScene(factory());
    // Scene changes apply at the start of a frame: run that frame, so the answer (and the next
    // command) already sees the new scene running.
    runFrames(1);
    return clockAnswer();
}

nlohmann::json Driver::cmdState(const Args&) {
    nlohmann::json answer = state();
    // state() describes the game without a verdict, so the field every answer carries is added
    // here.
    answer["ok"] = true;
    return answer;
}

nlohmann::json Driver::cmdNodes(const Args& args) {
    NodeFilter filter;
    std::string error = filter.parse(args);
    if (!error.empty()) return failure(error);
    nlohmann::json list = nlohmann::json::array();
    eng::Director& director = engine_->director();
    // Appends the matching nodes under root to one flat list. Matching is decided node by node, so
    // a child can be listed when its parent is not.
    auto collect = [&](eng::Node* root) {
        if (!root) return;
        forEachNode(*root, [&](const eng::Node& node, const std::string& layer) {
            if (filter.matches(node, layer)) {
                // Built without children: a matching descendant gets its own entry and would
                // otherwise appear again inside its parent's.
                nlohmann::json object = nodeJson(node, false, idBase_);
                // An empty layer name means that no game layer lies at or above the node, which is
                // answered as null.
                object["layer"] = layer.empty() ? nlohmann::json() : nlohmann::json(layer);
                list.push_back(std::move(object));
            }
        });
    };
    eng::Scene* running = director.getRunningScene();
    collect(running);
    // During a fade the running scene is the transition itself, so the incoming scene gets a
    // second pass and its nodes follow the transition's. The outgoing scene gets no pass.
    if (auto* fade = eng::nodeCast<eng::TransitionFade>(running)) collect(fade->inScene().get());
    nlohmann::json answer = success();
    answer["nodes"] = std::move(list);
    return answer;
}

// Events at exactly SINCE are included, so asking again with the time of the last event seen
// returns that event once more. Without an argument the limit is 0.
nlohmann::json Driver::cmdLog(const Args& args) {
    double since = 0;
    if (!args.empty()) {
        auto s = parseNumber(args[0]);
        if (!s) return failure("SINCE must be a number (seconds of game time)");
        since = *s;
    }
    nlohmann::json answer = logJson(engine_->events(), since);
    answer["ok"] = true;
    return answer;
}

nlohmann::json Driver::cmdScreenshot(const Args& args) {
    if (!isPlainFileName(args[0]))
        return failure("FILE must be a plain file name (it is written in the writable folder)");
    // The store keeps its file and its copies (".prev", ".tmp", ...) in the same folder.
    const std::string& storeFile = engine_->options().storeFile;
    // rfind with position 0 is a starts-with test. If the store file were "a.json", then
    // "a.json.tmp" would be refused and "a.jsonx" allowed.
    if (args[0] == storeFile || args[0].rfind(storeFile + ".", 0) == 0)
        return failure("FILE must not be one of the settings store's files (" + storeFile + "*)");
    if (!launched_) return failure(kNotLaunched);
    if (!options_.screenshot) return failure("no renderer yet");
    // Joined as plain text, so dataFolder_ has to end with a slash.
    const std::string path = dataFolder_ + args[0];
    std::string error = options_.screenshot(*engine_, path);
    if (!error.empty()) return failure(error);
    nlohmann::json answer = success();
    answer["file"] = path;
    return answer;
}

nlohmann::json Driver::cmdFiles(const Args&) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms report through ec where the others would throw. A failing step ends the
    // loop, and the check after it refuses the command rather than answer with a partial list.
    for (fs::directory_iterator it(dataFolder_, ec), end; !ec && it != end; it.increment(ec)) {
        // Subfolders are neither listed nor entered.
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    if (ec) return failure("cannot list the writable folder: " + ec.message());
    // Directory iteration has no specified order; sorting makes answers comparable between runs.
    std::sort(names.begin(), names.end());
    nlohmann::json answer = success();
    answer["files"] = names;
    return answer;
}

// Only raises a flag, so this command still gets its answer.
nlohmann::json Driver::cmdQuit(const Args&) {
    quit_ = true;
    return success();
}

}  // namespace glimmora
