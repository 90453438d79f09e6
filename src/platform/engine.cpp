// The engine context: builds the services and back-ends, and tears them down in an order
// that lets nodes detach from the scheduler and action manager as they go.
#include "platform/engine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/audio/record/recording_audio.h"
#include "platform/core/null/estimate_text_measurer.h"
#include "platform/core/null/png_image_source.h"
#include "platform/java/record/recording_java.h"

namespace eng {

namespace {
std::atomic<Engine*> g_current{nullptr};

// Another stream from the same seed ("particle" in ASCII mixed in; the generator's seeding
// spreads any difference over its whole state).
uint64_t particleSeed(uint64_t seed) {
    return seed ^ 0x7061727469636c65ULL;
}
}  // namespace

Engine::Engine(EngineOptions options, EngineBackends backends)
    : options_(std::move(options)),
      backends_(std::move(backends)),
      random_(options_.seed),
      particleRandom_(particleSeed(options_.seed)) {
    previous_ = g_current.exchange(this);
    platform_ = std::make_unique<Platform>(events_, options_.deviceLanguage, options_.writablePath);
    platform_->setQuietStderr(options_.quietLog);
    notifications_ = std::make_unique<NotificationCenter>(&events_);
    if (!backends_.audio)
        backends_.audio = std::make_unique<RecordingAudio>(events_, options_.assetRoot);
    if (!backends_.java) backends_.java = std::make_unique<RecordingJava>(events_);
    if (!backends_.renderer) backends_.renderer = std::make_unique<NullRenderer>();
    if (!backends_.images) {
        backends_.images = std::make_unique<PngImageSource>(options_.assetRoot, platform_.get());
    }
    if (!backends_.text) backends_.text = std::make_unique<EstimateTextMeasurer>();
    store_ = std::make_unique<SettingsStore>(options_.writablePath + options_.storeFile,
                                             platform_.get());
    textures_ = std::make_unique<TextureCache>(backends_.images.get());
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    input_ = std::make_unique<InputDispatcher>(*this);
    director_ = std::make_unique<Director>(*this);
    events_.setClock(director_->totalTimeSource());
}

Engine::~Engine() {
    // Nodes that die below reach their engine through current(): make it this one meanwhile.
    Engine* before = g_current.exchange(this);
    // Scenes go first, then whatever posted call-backs, actions and timers still hold. The
    // services themselves stay up until the members go, for destructors that still use them.
    director_->shutdown();
    {
        std::vector<Posted> pending;
        {
            std::lock_guard lock(queueMutex_);
            pending.swap(queue_);
        }
    }
    actions_->removeAll();
    scheduler_->unscheduleAll();
    actions_->removeAll();
    events_.setClock(nullptr);
    g_current.store(before == this ? previous_ : before);
}

Engine& Engine::current() {
    Engine* e = g_current.load();
    if (!e) {
        std::fprintf(stderr, "glimmora: no engine in use\n");
        std::abort();
    }
    return *e;
}

Engine* Engine::currentOrNull() {
    return g_current.load();
}

bool Engine::roomToPost() {
    if (queue_.size() < kMaxPosted) return true;
    ++dropped_;
    return false;
}

void Engine::postToMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(queueMutex_);
    if (roomToPost()) queue_.push_back(Posted{std::move(fn), TouchPhase::Began, 0, {}});
}

void Engine::postTouch(TouchPhase phase, int id, Vec2 window) {
    std::lock_guard lock(queueMutex_);
    if (phase == TouchPhase::Moved) {
        // The waiting moves at the end hold one move a finger at most.
        for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
            if (it->call || it->phase != TouchPhase::Moved) break;
            if (it->id == id) {
                it->window = window;
                return;
            }
        }
    }
    if (roomToPost()) queue_.push_back(Posted{{}, phase, id, window});
}

void Engine::drainMainThreadQueue() {
    std::vector<Posted> run;
    size_t dropped = 0;
    {
        std::lock_guard lock(queueMutex_);
        run.swap(queue_);
        dropped = std::exchange(dropped_, 0);
    }
    if (dropped > 0)
        platform_->log(
            "%zu calls from other threads were dropped: more than %zu waited for one "
            "frame",
            dropped, kMaxPosted);
    for (Posted& p : run) {
        if (p.call) {
            p.call();
        } else {
            input_->queueTouch(p.phase, p.id, p.window);
        }
    }
}

}  // namespace eng
