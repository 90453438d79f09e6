// The game as the Java renderer drives it: the one engine of the process (created when the
// first surface appears, with the folders the Java side gave), the frame thread, and the
// hand-over of work from Java threads to the frame thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/types.h"
#include "platform/input/touch.h"

namespace eng {
class Engine;
class DataFolderLock;
}  // namespace eng

namespace glimmora::jni {

class JniSession {
  public:
    // The process's session. Deliberately never destroyed: at process exit the Java VM is
    // already gone, and tearing the engine down would call into it.
    static JniSession& instance();

    // Folders and device language for the engine; takes effect at the next engine creation.
    void setPaths(std::string assetRoot, std::string writablePath, std::string languageCode);

    // On the renderer's thread, which becomes the frame thread. First call (or first after
    // shutdown): creates the engine, installs the JNI Java bridge and launches the game;
    // later calls report a re-created surface.
    void surfaceCreated(int width, int height);
    // One frame on the frame thread. Work posted from other threads runs first, even while
    // the frame loop is stopped (so a resume posted from the UI thread still arrives).
    void frame();
    // Ends the game and the engine (on the frame thread); the next surface launches anew.
    void shutdown();

    // Runs fn on the frame thread: at once when called there with an engine running,
    // otherwise at the start of the next frame.
    void onFrameThread(std::function<void()> fn);
    // A touch in window pixels: into the input at once on the frame thread, otherwise handed
    // over for the next frame (moves of a finger coalesced).
    void touch(eng::TouchPhase phase, int id, eng::Vec2 window);
    // Always runs fn at the start of the next frame on the frame thread; work posted before
    // the engine exists waits for it and runs on the first frame after the launch.
    void post(std::function<void()> fn);

    // The engine, or null before the first surface (frame thread only).
    eng::Engine* engine() const { return engine_.get(); }
    bool onFrameThreadNow() const;

  private:
    JniSession() = default;
    void createEngine();

    mutable std::mutex mutex_;  // guards engine_ for posting threads, early_ and the paths
    std::unique_ptr<eng::Engine> engine_;
    std::vector<std::function<void()>> early_;
    std::string assetRoot_, writablePath_, languageCode_;
    bool havePaths_ = false;
    std::vector<std::string> notes_;  // log lines waiting for the engine
    // The writable folder's lock (frame thread only), held from the engine's creation to its end.
    std::unique_ptr<eng::DataFolderLock> lock_;
    std::string lockedFolder_;
    std::atomic<std::thread::id> frameThread_{};
};

}  // namespace glimmora::jni
