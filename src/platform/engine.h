// The engine context: one per running game (tests make many in turn). It owns the director,
// scheduler, action manager, input, textures and the platform services and back-ends.
// Engine::current() is the one in use; nodes reach their services through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/actions/action_manager.h"
#include "platform/audio/audio_engine.h"
#include "platform/core/label.h"
#include "platform/core/texture.h"
#include "platform/director/director.h"
#include "platform/input/input_dispatcher.h"
#include "platform/java/java_bridge.h"
#include "platform/render/renderer.h"
#include "platform/scheduler/scheduler.h"
#include "platform/services/event_log.h"
#include "platform/services/notification_center.h"
#include "platform/services/platform.h"
#include "platform/services/random.h"
#include "platform/store/settings_store.h"

namespace eng {

class Application;

struct EngineOptions {
    std::string assetRoot;     // folder of the asset pack; ends with '/'
    std::string writablePath;  // folder for the store and screenshots; ends with '/'
    std::string deviceLanguage = "en";
    uint64_t seed = 1;
    std::string storeFile = "settings.json";  // inside writablePath
    bool quietLog = false;                    // keep log lines off standard error
};

// Back-ends; any left empty gets the recording / null one.
struct EngineBackends {
    std::unique_ptr<AudioEngine> audio;
    std::unique_ptr<JavaBridge> java;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<ImageSource> images;
    std::unique_ptr<TextMeasurer> text;
};

class Engine {
  public:
    Engine(EngineOptions options, EngineBackends backends = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine in use; aborts with a message when there is none.
    static Engine& current();
    static Engine* currentOrNull();

    const EngineOptions& options() const { return options_; }
    Director& director() { return *director_; }
    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actions() { return *actions_; }
    InputDispatcher& input() { return *input_; }
    TextureCache& textures() { return *textures_; }
    SettingsStore& store() { return *store_; }
    AudioEngine& audio() { return *backends_.audio; }
    JavaBridge& java() { return *backends_.java; }
    Renderer& renderer() { return *backends_.renderer; }
    TextMeasurer& text() { return *backends_.text; }
    ImageSource& images() { return *backends_.images; }
    NotificationCenter& notifications() { return *notifications_; }
    EventLog& events() { return events_; }
    // The game's draws (customers' looks, treatments, chairs...).
    Random& random() { return random_; }
    // The particles' own draws, seeded from the same seed: which effects run, and how many
    // particles they make, leaves the game's draws alone.
    Random& particleRandom() { return particleRandom_; }
    Platform& platform() { return *platform_; }
    std::string assetPath(const std::string& name) const { return options_.assetRoot + name; }

    // The application delegate (set by Application's constructor).
    Application* application() const { return app_; }
    void setApplication(Application* app) { app_ = app; }

    // Runs fn on the frame thread at the start of the next frame. Safe from any thread. At
    // most kMaxPosted calls wait for one frame; later ones are dropped, and the next drain
    // says how many in one log line (a host thread calling in without pause must not grow
    // memory for ever).
    void postToMainThread(std::function<void()> fn);
    // A touch (window pixels) from another thread, queued for the next frame's input in order
    // with the calls posted. A move replaces the same finger's move still waiting (after it
    // only other fingers' moves): a frame sees where a finger is, not every step on the way.
    void postTouch(TouchPhase phase, int id, Vec2 window);
    static constexpr size_t kMaxPosted = 4096;
    // Runs what was posted (the director calls it first thing in a frame).
    void drainMainThreadQueue();

    // Back-end swaps (the desktop program sets its real renderer after the window exists).
    void setRenderer(std::unique_ptr<Renderer> r) { backends_.renderer = std::move(r); }
    void setAudio(std::unique_ptr<AudioEngine> a) { backends_.audio = std::move(a); }
    void setJava(std::unique_ptr<JavaBridge> j) { backends_.java = std::move(j); }

  private:
    EngineOptions options_;
    EngineBackends backends_;
    EventLog events_;
    Random random_;
    Random particleRandom_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<NotificationCenter> notifications_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<InputDispatcher> input_;
    std::unique_ptr<Director> director_;
    Application* app_ = nullptr;
    struct Posted {
        std::function<void()> call;  // empty for a touch
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 window;
    };
    bool roomToPost();  // with queueMutex_ held
    std::mutex queueMutex_;
    std::vector<Posted> queue_;
    size_t dropped_ = 0;  // posts refused since the last drain
    Engine* previous_ = nullptr;
};

}  // namespace eng
