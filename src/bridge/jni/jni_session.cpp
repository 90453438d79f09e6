// Engine creation for the Java-driven game, the frame thread and cross-thread hand-over.
#include "bridge/jni/jni_session.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "bridge/java_classes.h"
#include "bridge/jni/jni_java_bridge.h"
#include "bridge/jni/jni_names.h"
#include "bridge/jni/jni_runtime.h"
#include "launch/native_entry.h"
#include "platform/engine.h"
#include "platform/services/data_folder_lock.h"

namespace glimmora::jni {

namespace {

// Names no folder: every file under it is missing and none can be made there. A folder the
// Java side did not give (a null or empty path) becomes this, never the working folder.
constexpr const char* kNoFolder = "/dev/null/";

std::string withSlash(std::string folder) {
    if (folder.back() != '/') folder.push_back('/');
    return folder;
}

}  // namespace

JniSession& JniSession::instance() {
    static JniSession* session = new JniSession;
    return *session;
}

void JniSession::setPaths(std::string assetRoot, std::string writablePath,
                          std::string languageCode) {
    std::lock_guard lock(mutex_);
    if (assetRoot.empty())
        notes_.push_back(
            "nativeSetPaths: no asset folder given (a null or empty path); nothing can be drawn or "
            "heard");
    if (writablePath.empty())
        notes_.push_back(
            "nativeSetPaths: no writable folder given (a null or empty path); nothing will be "
            "saved");
    assetRoot_ = assetRoot.empty() ? kNoFolder : withSlash(std::move(assetRoot));
    writablePath_ = writablePath.empty() ? kNoFolder : withSlash(std::move(writablePath));
    languageCode_ = std::move(languageCode);
    havePaths_ = true;
}

bool JniSession::onFrameThreadNow() const {
    // Before the first surface the stored id is the default one, which matches no running thread,
    // so this is false.
    return frameThread_.load() == std::this_thread::get_id();
}

void JniSession::createEngine() {
    eng::EngineOptions options;
    {
        std::lock_guard lock(mutex_);
        if (!havePaths_) {
            notes_.push_back(
                "no folders given before the surface was created; nothing can be drawn, heard or "
                "saved");
            assetRoot_ = writablePath_ = kNoFolder;
        }
        options.assetRoot = assetRoot_;
        options.writablePath = writablePath_;
        if (!languageCode_.empty()) options.deviceLanguage = languageCode_;
    }
    std::error_code ec;
    if (options.writablePath != kNoFolder) {
        std::filesystem::create_directories(options.writablePath, ec);
        // One copy of the game per folder: another one's saves would erase what this one wins.
        if (!lock_ || lockedFolder_ != options.writablePath) {
            lock_.reset();
            lock_ = std::make_unique<eng::DataFolderLock>(options.writablePath);
            lockedFolder_ = options.writablePath;
        }
        if (lock_->state() == eng::DataFolderLock::State::Busy) {
            notes_.push_back(lock_->why() + "; this one saves nothing");
            options.writablePath = kNoFolder;
        } else if (lock_->state() == eng::DataFolderLock::State::Unlocked) {
            notes_.push_back(lock_->why() + "; playing on without it");
        }
    }
    // Each run of the app plays differently; the deterministic seed is for headless runs.
    std::random_device entropy;
    options.seed = (uint64_t{entropy()} << 32) ^ entropy();

    auto engine = std::make_unique<eng::Engine>(options);
    if (ec)
        engine->platform().log("writable folder %s: %s", options.writablePath.c_str(),
                               ec.message().c_str());
    {
        std::lock_guard lock(mutex_);
        for (const std::string& note : notes_) engine->platform().log("%s", note.c_str());
        notes_.clear();
    }
    auto bridge = std::make_unique<JniJavaBridge>(JniRuntime::vm());
    JniJavaBridge* calls = bridge.get();
    engine->setJava(std::move(bridge));
    // Android has no modal box of ours: the Java side shows it.
    engine->platform().setMessageBoxPresenter(
        [calls](const std::string& text, const std::string& title) {
            calls->callStaticVoidStrings(java::kJniBridge, kShowMessageBoxMethod,
                                         kShowMessageBoxSignature, {text, title});
        });

    std::lock_guard lock(mutex_);
    engine_ = std::move(engine);
    for (auto& fn : early_) engine_->postToMainThread(std::move(fn));
    early_.clear();
}

void JniSession::surfaceCreated(int width, int height) {
    // Set on each call, as the surface may come back on another thread, and before createEngine,
    // so that launch code already counts as on the frame thread.
    frameThread_ = std::this_thread::get_id();
    if (!engine_) createEngine();
    glimmora::nativeSurfaceCreated(width, height);
}

void JniSession::frame() {
    if (!engine_) return;
    frameThread_ = std::this_thread::get_id();
    if (!engine_->director().isAnimating()) engine_->drainMainThreadQueue();
    engine_->director().mainLoop();
}

void JniSession::shutdown() {
    if (!engine_) return;
    glimmora::nativeShutdown();
    std::unique_ptr<eng::Engine> ending;
    {
        std::lock_guard lock(mutex_);
        ending = std::move(engine_);
    }
    ending.reset();
    // Only once the last save is made: another copy may take the folder now.
    lock_.reset();
}

void JniSession::onFrameThread(std::function<void()> fn) {
    // Only the frame thread changes engine_, so it may read it without the lock.
    if (onFrameThreadNow() && engine_) {
        // Called without the lock, so fn may itself call post.
        fn();
        return;
    }
    post(std::move(fn));
}

void JniSession::touch(eng::TouchPhase phase, int id, eng::Vec2 window) {
    if (onFrameThreadNow() && engine_) {
        engine_->input().queueTouch(phase, id, window);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (engine_) {
            engine_->postTouch(phase, id, window);
            return;
        }
    }
    post([phase, id, window] { eng::Engine::current().input().queueTouch(phase, id, window); });
}

void JniSession::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    if (engine_) {
        engine_->postToMainThread(std::move(fn));
    } else {
        // Before the engine exists nothing drains it: the same bound as the engine's queue.
        if (early_.size() < eng::Engine::kMaxPosted) early_.push_back(std::move(fn));
    }
}

}  // namespace glimmora::jni
