// The headless driver: one game on the deterministic frame clock, played by text commands
// (touches in design units, frames, lifecycle, Java callbacks, store and globals) and
// inspected as JSON (state, node tree, event log). The program's --script and --repl modes
// and the project's tests both go through it. One driver at a time per process: the game's
// application object and globals are process-wide.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "main/driver/driver_options.h"
#include "platform/core/types.h"
#include "platform/input/touch.h"

namespace eng {
class Engine;
class DataFolderLock;
}  // namespace eng

namespace glimmora {

class Driver {
  public:
    // Resets the game globals, creates the engine and, unless options.launch is false, launches
    // the game. Throws std::runtime_error when the writable folder cannot be created.
    explicit Driver(DriverOptions options);
    // Shuts the game down and releases the engine, so another driver can follow.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs one command line and returns its answer ({"ok": true, ...} or {"ok": false,
    // "error": ...}). A blank or comment-only line returns null: it has no answer.
    nlohmann::json execute(const std::string& line);

    // The `state` answer without "ok".
    nlohmann::json state() const;
    bool isLaunched() const { return launched_; }
    bool quitRequested() const { return quit_; }
    eng::Engine& engine() { return *engine_; }
    const DriverOptions& options() const { return options_; }
    // The writable folder, ending with '/'.
    const std::string& dataFolder() const { return dataFolder_; }

    // Design units (origin bottom left) -> window pixels (origin top left), exact fit.
    eng::Vec2 designToWindow(eng::Vec2 design) const;

    // Longest run a single `wait`, `frames` or `drag` may ask for (about 4.6 hours of game time).
    static constexpr uint64_t kMaxFrames = 1000000;

  private:
    using Args = std::vector<std::string>;
    using Handler = nlohmann::json (Driver::*)(const Args&);
    struct Command {
        const char* name;
        size_t minArgs, maxArgs;
        const char* usage;
        Handler run;
    };
    static const std::vector<Command>& commands();
    nlohmann::json dispatch(const Args& words);

    nlohmann::json cmdLaunch(const Args&);
    nlohmann::json cmdWait(const Args&);
    nlohmann::json cmdFrames(const Args&);
    nlohmann::json cmdDown(const Args&);
    nlohmann::json cmdMove(const Args&);
    nlohmann::json cmdUp(const Args&);
    nlohmann::json cmdTap(const Args&);
    nlohmann::json cmdDrag(const Args&);
    nlohmann::json cmdBack(const Args&);
    nlohmann::json cmdTilt(const Args&);
    nlohmann::json cmdBackground(const Args&);
    nlohmann::json cmdForeground(const Args&);
    nlohmann::json cmdSurfaceRecreated(const Args&);
    nlohmann::json cmdJava(const Args&);
    nlohmann::json cmdStoreSet(const Args&);
    nlohmann::json cmdGlobal(const Args&);
    nlohmann::json cmdScene(const Args&);
    nlohmann::json cmdState(const Args&);
    nlohmann::json cmdNodes(const Args&);
    nlohmann::json cmdLog(const Args&);
    nlohmann::json cmdScreenshot(const Args&);
    nlohmann::json cmdFiles(const Args&);
    nlohmann::json cmdQuit(const Args&);

    nlohmann::json touchCommand(eng::TouchPhase phase, const Args& args);
    void launchGame();
    void runFrames(uint64_t count);
    void queueTouch(eng::TouchPhase phase, eng::Vec2 design, int id = 0);
    nlohmann::json clockAnswer() const;

    DriverOptions options_;
    std::string dataFolder_;
    // Before the engine, so that the engine's last save is made while the folder is ours.
    std::unique_ptr<eng::DataFolderLock> lock_;
    std::unique_ptr<eng::Engine> engine_;
    uint64_t idBase_ = 0;  // node ids are process-wide; answers count from this driver's first
    bool launched_ = false;
    bool quit_ = false;
};

}  // namespace glimmora
