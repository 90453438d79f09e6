// The desktop program: window, real renderer and sound, the desktop Java side, and a loop
// that runs whole fixed frames to keep up with the wall clock (never a variable step); in the
// demo the autoplay plays on the same frames.
#include "main/desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "app/globals_registry.h"
#include "bridge/desktop_java.h"
#include "launch/game_app.h"
#include "launch/native_entry.h"
#include "launch/scene_registry.h"
#include "main/autoplay_run.h"
#include "platform/app/application.h"
#include "platform/app/sdl/notice_screen.h"
#include "platform/app/sdl/sdl_window.h"
#include "platform/audio/sdl/sdl_audio.h"
#include "platform/core/layer.h"
#include "platform/engine.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/java/record/recording_java.h"
#include "platform/render/sdl/screenshot.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/ttf_text_measurer.h"
#include "platform/services/data_folder_lock.h"

namespace glimmora {

namespace {

// Two letters of the user's locale ("fr_FR.UTF-8" -> "fr"); "en" when none is set.
std::string systemLanguage() {
    // The first usable variable wins, in the order in which LC_ALL overrides LC_MESSAGES and both
    // override LANG. One that is unset, shorter than two characters, or exactly "C" or "POSIX" is
    // passed over: with LC_ALL=C and LANG=de_DE.UTF-8 the answer is "de".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && v[0] && v[1] && std::string(v) != "C" && std::string(v) != "POSIX")
            return std::string(v, 2);
    }
    return "en";
}

// Frames allowed in one go after a stall, so a long pause does not fast-forward the game.
constexpr int kMaxCatchUpFrames = 5;

// Frames run per second of wall time and the time they took, shown in the window's title and
// on standard error once a second while it is on.
class FrameRateMeter {
  public:
    FrameRateMeter(eng::sdl::Window& window, bool on) : window_(window), on_(on) {}

    void toggle() {
        on_ = !on_;
        if (!on_) window_.setTitle("Glimmora");
    }

    // After each frame: how long it took (seconds), and the scene it showed.
    void frameDone(double seconds, const eng::Scene* scene) {
        ++frames_;
        busy_ += seconds;
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - since_).count();
        if (elapsed < 1) return;
        if (on_) {
            char text[96];
            std::snprintf(text, sizeof text, "Glimmora - %.0f fps", frames_ / elapsed);
            window_.setTitle(text);
            std::fprintf(stderr, "glimmora: %.1f fps, %.2f ms a frame (%s)\n", frames_ / elapsed,
                         busy_ / frames_ * 1e3, scene ? scene->layerClassName() : "no scene");
        }
        frames_ = 0;
        busy_ = 0;
        since_ = now;
    }

  private:
    using Clock = std::chrono::steady_clock;
    eng::sdl::Window& window_;
    bool on_;
    int frames_ = 0;
    double busy_ = 0;
    Clock::time_point since_ = Clock::now();
};

// Runs each frame when the wall clock says it is due, handling the window's events while it
// waits; in the background (no frames) it only handles events.
class FramePacer {
  public:
    FramePacer(eng::Director& director, eng::sdl::InputPump& pump, const bool& quit,
               FrameRateMeter& meter)
        : director_(director), pump_(pump), quit_(quit), meter_(meter), last_(Clock::now()) {}

    // Waits for the next frame and runs it; false once the player has quit.
    bool next() {
        while (!quit_) {
            pump_.pump(0);
            const auto now = Clock::now();
            owed_ += std::chrono::duration<double>(now - last_).count();
            last_ = now;
            if (!director_.isAnimating()) {
                owed_ = 0;
                pump_.pump(50);
                continue;
            }
            const double step = director_.getAnimationInterval();
            if (owed_ >= step && !quit_) {
                owed_ = std::min(owed_ - step, kMaxCatchUpFrames * step);
                pump_.sampleTilt();
                const auto start = Clock::now();
                director_.mainLoop();
                meter_.frameDone(std::chrono::duration<double>(Clock::now() - start).count(),
                                 director_.getCurrentScene());
                return true;
            }
            pump_.pump(std::max(1, static_cast<int>((step - owed_) * 1000)));
        }
        return false;
    }

  private:
    using Clock = std::chrono::steady_clock;
    eng::Director& director_;
    eng::sdl::InputPump& pump_;
    const bool& quit_;
    FrameRateMeter& meter_;
    Clock::time_point last_;
    double owed_ = 0;  // seconds of game time the loop is behind the wall clock
};

}  // namespace

int runDesktop(const CommandLine& cl, bool deviceLanguageGiven) {
    const DriverOptions& opt = cl.driver;
    const bool sizeGiven = opt.windowWidth != 768 || opt.windowHeight != 1024;
    eng::sdl::Window window(
        "Glimmora", kGameDesignSize,
        sizeGiven ? eng::Size(float(opt.windowWidth), float(opt.windowHeight)) : eng::Size());
    if (!window.isOpen()) {
        if (!window.noDisplay())
            std::fprintf(stderr, "glimmora: cannot open a window: %s\n", window.error().c_str());
        else if (!window.error().empty())
            std::fprintf(stderr, "glimmora: %s\n", window.error().c_str());
        return window.noDisplay() ? kNoDisplay : kNoWindow;
    }

    // The demo plays in a folder of its own, never on the player's saved progress.
    std::string data = cl.demo                  ? autoplayFolder(opt)
                       : opt.dataFolder.empty() ? defaultDataFolder()
                                                : opt.dataFolder;
    if (data.empty()) {
        // (autoplayFolder has said why.)
        if (!cl.demo) std::fprintf(stderr, "glimmora: %s\n", kNoDataFolderText);
        return 2;
    }
    if (data.back() != '/') data += '/';
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    // Held to the end: a second copy on this folder would overwrite what this one wins.
    const eng::DataFolderLock lock(data);
    if (lock.state() == eng::DataFolderLock::State::Busy) {
        std::fprintf(stderr, "glimmora: %s\n", dataFolderBusyText(lock).c_str());
        eng::sdl::showNotice(
            window, "Glimmora - already open",
            {{"Glimmora is already open", 44},
             {"Another copy of the game is playing with the same saved progress. Close this "
              "window and play on in the other one.",
              26},
             {"(data folder " + data + ")", 18}});
        return kDataFolderBusy;
    }

    eng::EngineOptions options;
    options.assetRoot = opt.assetRoot;
    options.writablePath = data;
    options.deviceLanguage = deviceLanguageGiven ? opt.deviceLanguage : systemLanguage();
    options.seed = opt.seed;
    // In the demo the terminal shows the play's progress, not the game's debug lines.
    options.quietLog = opt.quietLog || cl.demo;

    eng::EngineBackends backends;
    backends.renderer = eng::sdl::makeWindowRenderer(window.handle());
    if (!backends.renderer) return kNoWindow;
    window.show();
    backends.text = eng::sdl::makeTextMeasurer();

    resetGlobals();
    auto engine = std::make_unique<eng::Engine>(options, std::move(backends));
    engine->setAudio(
        std::make_unique<eng::SdlAudio>(engine->events(), options.assetRoot, &engine->platform()));
    bool quit = false;
    auto java = std::make_unique<eng::RecordingJava>(engine->events());
    installDesktopJava(*java, engine->platform(), [&quit] { quit = true; });
    // Escape is the back key here, and easily pressed: the game asks before it closes.
    engine->platform().setAsksBeforeExit(true);
    engine->setJava(std::move(java));
    if (lock.state() == eng::DataFolderLock::State::Unlocked)
        engine->platform().log("%s; playing on without it", lock.why().c_str());

    int shots = 0;
    FrameRateMeter meter(window, cl.showFrameRate);
    eng::sdl::InputHooks hooks;
    hooks.frameRate = [&meter] { meter.toggle(); };
    hooks.quit = [&quit] { quit = true; };
    hooks.background = [] {
        if (auto* app = eng::Application::sharedApplication()) app->applicationDidEnterBackground();
    };
    hooks.foreground = [] {
        if (auto* app = eng::Application::sharedApplication())
            app->applicationWillEnterForeground();
    };
    hooks.screenshot = [&] {
        // Numbered on from the pictures of earlier runs, never over them.
        std::string path;
        std::error_code exists;
        do {
            path = data + "screenshot-" + std::to_string(++shots) + ".png";
        } while (std::filesystem::exists(path, exists));
        const std::string err = eng::sdl::saveScreenshot(*engine, path);
        if (err.empty())
            engine->platform().log("screenshot saved to %s", path.c_str());
        else
            engine->platform().log("screenshot failed: %s", err.c_str());
    };
    // Before the launch: the input tells the platform how the device tilts, which scenes read
    // when they are built.
    eng::sdl::InputPump pump(*engine, hooks);

    const eng::Size size = window.size();
    if (cl.demo) openLevelsBefore(engine->store(), cl.firstLevel);
    if (opt.comfort) writeComfort(engine->store(), *opt.comfort);
    nativeLibraryLoad(nullptr);
    nativeSurfaceCreated(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!cl.scene.empty()) {
        // Straight to the scene asked for, as the driver's scene command does.
        if (SceneFactory factory = sceneFactory(cl.scene))
            engine->director().replaceScene(factory());
    }

    FramePacer pacer(engine->director(), pump, quit, meter);
    int status = 0;
    if (cl.demo) {
        const std::clock_t cpuStart = std::clock();
        const autoplay::AutoplayResult result = autoplay::autoplay(
            *engine, [&pacer] { return pacer.next(); },
            autoplayOptions(cl, data, [&engine](const std::string& path) {
                return eng::sdl::saveScreenshot(*engine, path);
            }));
        status = reportAutoplay(result, cl, data, engine->director().getTotalTime(),
                                double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    } else {
        while (pacer.next()) {
        }
    }

    nativeShutdown();
    engine.reset();
    resetGlobals();
    return status;
}

}  // namespace glimmora
