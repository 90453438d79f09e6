// The driver's life: the writable folder, the engine, the launch and the shutdown that lets
// the next driver start clean; and turning one command line into its answer.
#include "main/driver/driver.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/globals_registry.h"
#include "bridge/desktop_java.h"
#include "launch/native_entry.h"
#include "main/driver/command_syntax.h"
#include "main/driver/driver_json.h"
#include "platform/engine.h"
#include "platform/java/record/recording_java.h"
#include "platform/render/sdl/screenshot.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/ttf_text_measurer.h"
#include "platform/services/data_folder_lock.h"

namespace glimmora {

namespace fs = std::filesystem;

namespace {

// Sets up one game in the process, answers command lines on it and takes it down again. The
// constructor claims the data folder before it touches the globals or builds the engine, and
// launches last, unless told not to. After that execute() splits a line, dispatch() finds its
// entry in the command table and the handler's JSON becomes the answer. The teardown order
// matters, because the game, its globals and the engine refer to one another.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

const char* const kNoDataFolderText =
    "no data folder: neither XDG_DATA_HOME nor HOME names an absolute folder; give one with "
    "--data DIR";

std::string dataFolderBusyText(const eng::DataFolderLock& lock) {
    return lock.why() +
           ": close that copy first, or give this one a folder of its own (--data DIR)";
}

// An unset, empty or relative variable gives an empty string; an accepted one comes back ending in
// '/', so callers can append to it directly.
std::string absoluteFolderIn(const char* variable) {
    const char* v = std::getenv(variable);
    return v && v[0] == '/' ? withSlash(v) : std::string();
}

// Goes through the whole table and writes the options that are off as well, so a value saved by an
// earlier run does not survive beside the new set.
void writeComfort(eng::SettingsStore& store, const ComfortSet& set) {
    for (const ComfortOption& o : kComfortOptions)
        store.setBoolForKey(o.key, set[static_cast<size_t>(o.which)]);
    store.flush();
}

std::string defaultDataFolder() {
    // A relative XDG_DATA_HOME is to be ignored (the XDG base directory rules); a relative HOME
    // would put the progress wherever the game happened to be started.
    const std::string xdg = absoluteFolderIn("XDG_DATA_HOME");
    if (!xdg.empty()) return xdg + "glimmora/";
    const std::string home = absoluteFolderIn("HOME");
    if (!home.empty()) return home + ".local/share/glimmora/";
    return {};
}

Driver::Driver(DriverOptions options) : options_(std::move(options)) {
    if (options_.windowWidth <= 0 || options_.windowHeight <= 0)
        throw std::invalid_argument("the window size must be positive");
    // withSlash leaves an empty path empty instead of making it "/", which is what lets the next
    // test notice that no folder was found.
    dataFolder_ =
        withSlash(options_.dataFolder.empty() ? defaultDataFolder() : options_.dataFolder);
    if (dataFolder_.empty()) throw std::runtime_error(kNoDataFolderText);
    std::error_code ec;
    fs::create_directories(dataFolder_, ec);
    // The verdict rests on whether the folder is there now, not on the error from creating it, so
    // an existing folder is fine.
    if (!fs::is_directory(dataFolder_, ec))
        throw std::runtime_error("cannot create the writable folder " + dataFolder_);
    // Taken before resetGlobals(), so a refusal because of another copy leaves the process-wide
    // globals untouched.
    lock_ = std::make_unique<eng::DataFolderLock>(dataFolder_);
    if (lock_->state() == eng::DataFolderLock::State::Busy)
        throw std::runtime_error(dataFolderBusyText(*lock_));
    options_.assetRoot = withSlash(options_.assetRoot);

    resetGlobals();
    eng::EngineOptions engineOptions;
    engineOptions.assetRoot = options_.assetRoot;
    engineOptions.writablePath = dataFolder_;
    engineOptions.deviceLanguage = options_.deviceLanguage;
    engineOptions.seed = options_.seed;
    engineOptions.quietLog = options_.quietLog;
    // Software drawing that costs nothing per frame: it draws only for render targets and
    // screenshots. Label sizes come from the same fonts the drawing uses.
    eng::EngineBackends backends;
    backends.renderer =
        eng::sdl::makeSoftwareRenderer({float(options_.windowWidth), float(options_.windowHeight)});
    backends.text = eng::sdl::makeTextMeasurer();
    // A screenshot function supplied by the caller is kept; this is only the default.
    if (!options_.screenshot) options_.screenshot = eng::sdl::saveScreenshot;
    engine_ = std::make_unique<eng::Engine>(std::move(engineOptions), std::move(backends));
    engine_->platform().setTiltsByKeys(options_.tiltKeys);
    engine_->platform().setAsksBeforeExit(options_.exitAsks);
    // Failing to get a lock for another reason than a busy folder does not stop the game. The
    // notice waits until here because it needs the engine's log.
    if (lock_->state() == eng::DataFolderLock::State::Unlocked)
        engine_->platform().log("%s; playing on without it", lock_->why().c_str());
    // The desktop's Java side; its exit flow is only logged, the script decides when to end.
    auto java = std::make_unique<eng::RecordingJava>(engine_->events());
    installDesktopJava(*java, engine_->platform(), nullptr);
    engine_->setJava(std::move(java));
    // Makes a node only to read its id, before the launch below creates the game's own.
    idBase_ = eng::Node::create()->id();
    // Written before the launch, so the game finds these options in the store when it starts.
    if (options_.comfort) writeComfort(engine_->store(), *options_.comfort);
    if (!options_.launch) return;
    // A constructor that throws gets no destructor call, so the steps of ~Driver() are repeated
    // here before the exception goes on.
    try {
        launchGame();
    } catch (...) {
        nativeShutdown();
        engine_.reset();
        resetGlobals();
        throw;
    }
}

// The game is shut down while its engine still exists. lock_ is released only after this body,
// when the members are destroyed, so the folder stays locked while the engine goes.
Driver::~Driver() {
    nativeShutdown();
    engine_.reset();
    // Layer pointers kept in globals pointed into the engine that just went.
    resetGlobals();
}

nlohmann::json Driver::execute(const std::string& line) {
    SplitLine split = splitCommandLine(line);
    if (!split.error.empty()) return failure(split.error);
    if (split.words.empty()) return nullptr;
    // An exception from a handler becomes a failed answer, so the caller can go on with the next
    // line.
    try {
        return dispatch(split.words);
    } catch (const std::exception& e) {
        return failure(std::string("internal error: ") + e.what());
    }
}

nlohmann::json Driver::dispatch(const Args& words) {
    const std::string& name = words.front();
    for (const Command& c : commands()) {
        if (name != c.name) continue;
        // The command's own name is left out, so minArgs and maxArgs count only what follows it.
        const Args args(words.begin() + 1, words.end());
        if (args.size() < c.minArgs || args.size() > c.maxArgs)
            return failure(std::string("usage: ") + c.usage);
        return (this->*c.run)(args);
    }
    return failure("unknown command '" + name + "'");
}

void Driver::launchGame() {
    nativeLibraryLoad(nullptr);
    nativeSurfaceCreated(options_.windowWidth, options_.windowHeight);
    // Set only after both entry points have returned, so a launch that throws does not count as
    // launched.
    launched_ = true;
}

void Driver::runFrames(uint64_t count) {
    eng::Director& director = engine_->director();
    for (uint64_t i = 0; i < count; ++i) director.mainLoop();
}

// Each axis is scaled by itself and y is flipped. With a 768x1024 window and a 384x512 design
// space, (96, 128) becomes x = 192 and y = 1024 - 256 = 768.
eng::Vec2 Driver::designToWindow(eng::Vec2 design) const {
    const double w = options_.windowWidth, h = options_.windowHeight;
    const eng::Size space = engine_->director().getWinSize();
    return {static_cast<float>(design.x * w / space.width),
            static_cast<float>(h - design.y * h / space.height)};
}

void Driver::queueTouch(eng::TouchPhase phase, eng::Vec2 design, int id) {
    engine_->input().queueTouch(phase, id, designToWindow(design));
}

nlohmann::json Driver::clockAnswer() const {
    nlohmann::json answer = success();
    answer["time"] = engine_->director().getTotalTime();
    answer["frame"] = engine_->director().getTotalFrames();
    return answer;
}

}  // namespace glimmora
