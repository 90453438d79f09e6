// The desktop program: window, real renderer and sound, the desktop Java side, and a loop
// that runs whole fixed frames to keep up with the wall clock (never a variable step).
#include "main/desktop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/globals_registry.h"
#include "app/native_entry.h"
#include "app/scene_registry.h"
#include "bridge/desktop_java.h"
#include "platform/app/application.h"
#include "platform/app/sdl/sdl_window.h"
#include "platform/audio/sdl/sdl_audio.h"
#include "platform/engine.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/java/record/recording_java.h"
#include "platform/render/sdl/screenshot.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/ttf_text_measurer.h"

namespace glimmora {

namespace {

// Two letters of the user's locale ("fr_FR.UTF-8" -> "fr"); "en" when none is set.
std::string systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && v[0] && v[1] && std::string(v) != "C" && std::string(v) != "POSIX")
            return std::string(v, 2);
    }
    return "en";
}

// Frames allowed in one go after a stall, so a long pause does not fast-forward the game.
constexpr int kMaxCatchUpFrames = 5;

}  // namespace

int runDesktop(const CommandLine& cl, bool deviceLanguageGiven) {
    const DriverOptions& opt = cl.driver;
    const bool sizeGiven = opt.windowWidth != 768 || opt.windowHeight != 1024;
    eng::sdl::Window window(
        "Glimmora", eng::kDesignSize,
        sizeGiven ? eng::Size(float(opt.windowWidth), float(opt.windowHeight)) : eng::Size());
    if (!window.isOpen()) {
        if (!window.noDisplay())
            std::fprintf(stderr, "glimmora: cannot open a window: %s\n", window.error().c_str());
        else if (!window.error().empty())
            std::fprintf(stderr, "glimmora: %s\n", window.error().c_str());
        return window.noDisplay() ? kNoDisplay : kNoWindow;
    }

    std::string data = opt.dataFolder.empty() ? defaultDataFolder() : opt.dataFolder;
    if (data.empty()) data = "./glimmora-data/";
    if (data.back() != '/') data += '/';
    std::error_code ec;
    std::filesystem::create_directories(data, ec);

    eng::EngineOptions options;
    options.assetRoot = opt.assetRoot;
    options.writablePath = data;
    options.deviceLanguage = deviceLanguageGiven ? opt.deviceLanguage : systemLanguage();
    options.seed = opt.seed;
    options.quietLog = opt.quietLog;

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
    engine->setJava(std::move(java));

    int shots = 0;
    eng::sdl::InputHooks hooks;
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
    nativeLibraryLoad(nullptr);
    nativeSurfaceCreated(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!cl.scene.empty()) {
        // Straight to the scene asked for, as the driver's scene command does.
        if (SceneFactory factory = sceneFactory(cl.scene))
            engine->director().replaceScene(factory());
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double owed = 0;  // seconds of game time the loop is behind the wall clock
    while (!quit) {
        eng::Director& director = engine->director();
        pump.pump(director.isAnimating() ? 1 : 50);
        const auto now = Clock::now();
        owed += std::chrono::duration<double>(now - last).count();
        last = now;
        const double step = director.getAnimationInterval();
        int frames = 0;
        while (owed >= step && frames < kMaxCatchUpFrames && !quit) {
            pump.sampleTilt();
            director.mainLoop();
            owed -= step;
            ++frames;
        }
        if (frames == kMaxCatchUpFrames) owed = 0;
        if (!director.isAnimating()) owed = 0;
    }

    nativeShutdown();
    engine.reset();
    resetGlobals();
    return 0;
}

}  // namespace glimmora
