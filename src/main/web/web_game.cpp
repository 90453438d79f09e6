// The browser's game loop. Everything the loop touches lives in one WebGame on the heap: main()
// returns once the loop is set up, so nothing of its stack may be used afterwards.
#include "main/web/web_game.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/globals_registry.h"
#include "bridge/desktop_java.h"
#include "launch/game_app.h"
#include "launch/native_entry.h"
#include "launch/scene_registry.h"
#include "main/driver/command_syntax.h"
#include "main/driver/driver_json.h"
#include "main/driver/node_filter.h"
#include "platform/app/application.h"
#include "platform/app/sdl/sdl_window.h"
#include "platform/audio/sdl/sdl_audio.h"
#include "platform/core/layer.h"
#include "platform/engine.h"
#include "platform/input/sdl/sdl_input.h"
#include "platform/java/record/recording_java.h"
#include "platform/render/sdl/sdl_renderer.h"
#include "platform/render/sdl/ttf_text_measurer.h"

namespace glimmora {

namespace {

// Frames allowed in one go after a stall (a busy tab), so the game does not fast-forward.
constexpr int kMaxCatchUpFrames = 5;
// An animation frame a little early still runs a game frame: the page's clock jitters around
// the display's 60 Hz, and waiting for the full step would drop every other frame.
constexpr double kEarlyFraction = 0.25;

double nowSeconds() {
    return emscripten_get_now() / 1000.0;
}

}  // namespace

class WebGame {
  public:
    WebGame(const CommandLine& cl, std::vector<GlobalSetting> globals)
        : cl_(cl),
          globals_(std::move(globals)),
          window_("Glimmora", kGameDesignSize, initialSize(cl)) {}

    bool start() {
        if (!window_.isOpen()) {
            std::fprintf(stderr, "glimmora: no canvas to draw on: %s\n", window_.error().c_str());
            return false;
        }
        const DriverOptions& opt = cl_.driver;
        eng::EngineOptions options;
        options.assetRoot = opt.assetRoot;
        options.writablePath = opt.dataFolder;
        options.deviceLanguage = opt.deviceLanguage;
        options.seed = opt.seed;
        options.quietLog = opt.quietLog;

        eng::EngineBackends backends;
        backends.renderer = eng::sdl::makeWindowRenderer(window_.handle());
        if (!backends.renderer) return false;
        window_.show();
        backends.text = eng::sdl::makeTextMeasurer();

        resetGlobals();
        engine_ = std::make_unique<eng::Engine>(options, std::move(backends));
        auto audio = std::make_unique<eng::SdlAudio>(engine_->events(), options.assetRoot,
                                                     &engine_->platform());
        audio_ = audio.get();
        engine_->setAudio(std::move(audio));
        auto java = std::make_unique<eng::RecordingJava>(engine_->events());
        // A page cannot close itself: the exit flow only logs.
        installDesktopJava(*java, engine_->platform(), nullptr);
        engine_->setJava(std::move(java));

        eng::sdl::InputHooks hooks;
        // The tab's visibility is the app's lifecycle (below); a click outside the canvas is not.
        hooks.focusIsLifecycle = false;
        pump_ = std::make_unique<eng::sdl::InputPump>(*engine_, hooks);
        // A hidden tab gets no animation frames, so its visibility cannot wait for the next
        // one: handled at once (this replaces SDL's own handler, which only queues an event).
        emscripten_set_visibilitychange_callback(
            this, false, [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
                static_cast<WebGame*>(self)->visibilityChanged(e->hidden);
                return false;
            });

        const eng::Size size = window_.size();
        nativeLibraryLoad(nullptr);
        nativeSurfaceCreated(static_cast<int>(size.width), static_cast<int>(size.height));
        for (const GlobalSetting& g : globals_) {
            if (!setGlobalByName(g.name, g.value))
                std::fprintf(stderr, "glimmora: no global %s takes %s\n", g.name.c_str(),
                             g.value.c_str());
        }
        if (!cl_.scene.empty()) {
            if (SceneFactory factory = sceneFactory(cl_.scene))
                engine_->director().replaceScene(factory());
        }
        storeStamp_ = storeFileStamp();
        last_ = nowSeconds();
        since_ = last_;
        return true;
    }

    // One animation frame of the page.
    void animationFrame() {
        pump_->pump(0);
        const double now = nowSeconds();
        owed_ += now - last_;
        last_ = now;
        eng::Director& director = engine_->director();
        if (!director.isAnimating()) {
            owed_ = 0;
        } else {
            const double step = director.getAnimationInterval();
            owed_ = std::min(owed_, kMaxCatchUpFrames * step);
            while (owed_ >= step * (1 - kEarlyFraction)) {
                owed_ -= step;
                pump_->sampleTilt();
                const double start = nowSeconds();
                director.mainLoop();
                busy_ += nowSeconds() - start;
                ++frames_;
                if (!drawnOnce_) {
                    drawnOnce_ = true;
                    EM_ASM({
                        if (Module.glimmoraFirstFrame) Module.glimmoraFirstFrame();
                    });
                }
            }
        }
        keepStoreWrites();
        meterSecond(now);
    }

    void visibilityChanged(bool hidden) {
        eng::Application* app = eng::Application::sharedApplication();
        if (!app || hidden == hidden_) return;
        hidden_ = hidden;
        if (hidden) {
            app->applicationDidEnterBackground();
            // The tab may be closed from here on: what the game saved goes to the database now.
            engine_->store().flushPending();
            keepStoreWrites();
        } else {
            app->applicationWillEnterForeground();
            last_ = nowSeconds();
        }
    }

    std::string frameStats() const { return stats_.empty() ? "{}" : stats_; }

    std::string query(const std::string& question) const {
        const SplitLine line = splitCommandLine(question);
        if (!line.error.empty() || line.words.empty()) return failure("no question").dump();
        const std::vector<std::string> filters(line.words.begin() + 1, line.words.end());
        eng::Director& director = engine_->director();
        if (line.words[0] == "state" && filters.empty()) {
            nlohmann::json s = success();
            const eng::Scene* current = director.getCurrentScene();
            s["running"] = current ? nlohmann::json(current->layerClassName()) : nlohmann::json();
            s["transition"] = director.isInTransition();
            s["animating"] = director.isAnimating();
            s["musicPlaying"] = engine_->audio().isBackgroundMusicPlaying();
            s["tilt"] = {lastTilt_.x, lastTilt_.y, lastTilt_.z};
            s["frame"] = director.getTotalFrames();
            s["time"] = director.getTotalTime();
            s["store"] = storeJson(engine_->store());
            return s.dump();
        }
        if (line.words[0] == "layers" && filters.empty()) {
            nlohmann::json answer = success();
            const eng::Scene* running = director.getRunningScene();
            answer["layers"] = running ? layersJson(*running, 0) : nlohmann::json::object();
            return answer.dump();
        }
        if (line.words[0] != "nodes")
            return failure("ask \"state\", \"layers\" or \"nodes FILTER...\"").dump();
        NodeFilter filter;
        const std::string error = filter.parse(filters);
        if (!error.empty()) return failure(error).dump();
        nlohmann::json list = nlohmann::json::array();
        if (eng::Scene* running = director.getRunningScene()) {
            forEachNode(*running, [&](const eng::Node& node, const std::string& layer) {
                if (filter.matches(node, layer)) list.push_back(nodeJson(node, false, 0));
            });
        }
        nlohmann::json answer = success();
        answer["nodes"] = std::move(list);
        return answer.dump();
    }

    void tilt(double x, double y, double z) {
        eng::Acceleration a;
        a.x = x;
        a.y = y;
        a.z = z;
        a.timestamp = engine_->director().getTotalTime();
        engine_->input().queueAcceleration(a);
        lastTilt_ = a;
    }

    void soundsArrived() { audio_->retryUnread(); }

    void resize(int width, int height) {
        if (width > 0 && height > 0) SDL_SetWindowSize(window_.handle(), width, height);
    }

  private:
    static eng::Size initialSize(const CommandLine& cl) {
        return {float(cl.driver.windowWidth), float(cl.driver.windowHeight)};
    }

    // Changes whenever the store's file is replaced (each write is a new file renamed over it).
    std::string storeFileStamp() const {
        struct stat st {};
        const std::string path = engine_->options().writablePath + engine_->options().storeFile;
        if (stat(path.c_str(), &st) != 0) return {};
        return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
               std::to_string(st.st_mtime);
    }

    // The page copies the data folder into the browser's database after each write.
    void keepStoreWrites() {
        std::string stamp = storeFileStamp();
        if (stamp == storeStamp_) return;
        storeStamp_ = std::move(stamp);
        EM_ASM({
            if (Module.glimmoraKeepData) Module.glimmoraKeepData();
        });
    }

    void meterSecond(double now) {
        if (now - since_ < 1) return;
        const eng::Scene* scene = engine_->director().getCurrentScene();
        nlohmann::json s{{"fps", frames_ / (now - since_)},
                         {"frameMs", frames_ ? busy_ / frames_ * 1e3 : 0.0},
                         {"scene", scene ? scene->layerClassName() : ""},
                         {"frame", engine_->director().getTotalFrames()}};
        stats_ = s.dump();
        if (cl_.showFrameRate) std::printf("glimmora: %s\n", stats_.c_str());
        frames_ = 0;
        busy_ = 0;
        since_ = now;
    }

    CommandLine cl_;
    std::vector<GlobalSetting> globals_;
    eng::sdl::Window window_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::sdl::InputPump> pump_;
    eng::SdlAudio* audio_ = nullptr;  // the engine's
    std::string storeStamp_;
    double last_ = 0;
    double owed_ = 0;  // seconds of game time the loop is behind the page's clock
    double since_ = 0;
    double busy_ = 0;  // seconds spent in frames since `since_`
    int frames_ = 0;
    std::string stats_;
    bool hidden_ = false;
    bool drawnOnce_ = false;
    eng::Acceleration lastTilt_;  // the page's last orientation sample (g)
};

WebGame* startWebGame(const CommandLine& cl, const std::vector<GlobalSetting>& globals) {
    auto game = std::make_unique<WebGame>(cl, globals);
    if (!game->start()) return nullptr;
    WebGame* running = game.release();
    emscripten_set_main_loop_arg([](void* g) { static_cast<WebGame*>(g)->animationFrame(); },
                                 running, 0, false);
    return running;
}

std::string webFrameStats(const WebGame& game) {
    return game.frameStats();
}

std::string webQuery(const WebGame& game, const std::string& question) {
    return game.query(question);
}

void webTilt(WebGame& game, double x, double y, double z) {
    game.tilt(x, y, z);
}

void webSoundsArrived(WebGame& game) {
    game.soundsArrived();
}

void webResize(WebGame& game, int width, int height) {
    game.resize(width, height);
}

}  // namespace glimmora
