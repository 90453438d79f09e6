// The director: one running scene, a stack of suspended ones, the frame loop and the mapping
// of window pixels to design units (exact fit). Scene changes requested during a frame take
// effect at the start of the next one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/layer.h"

namespace eng {

class Engine;

class Director {
  public:
    explicit Director(Engine& engine);
    ~Director();

    // ---- view and design space ----
    // The drawing surface's size in pixels. The first call creates the view.
    void setFrameSize(Size pixels);
    bool hasView() const { return hasView_; }
    Size getFrameSize() const { return frame_; }
    // Exact fit: the design area is stretched to the whole frame in x and y independently.
    void setDesignResolutionSize(Size design);
    // The design size: layers and scenes take it as their content size, drawing maps it onto
    // the output. kDefaultDesignSize until the game sets its own.
    Size getWinSize() const { return design_; }
    static constexpr Size kDefaultDesignSize{768, 1024};
    // The running engine's design size; kDefaultDesignSize when no engine is in use.
    static Size currentDesignSize();
    Size getWinSizeInPixels() const { return frame_; }
    // Window pixel (origin top left) -> world point (origin bottom left).
    Vec2 convertToGL(Vec2 window) const;
    Vec2 convertToUI(Vec2 world) const;
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // Forget cached drawing state after the surface was re-created.
    void resetDrawingState();

    // ---- scenes ----
    void runWithScene(const ScenePtr& scene);
    // The scene replaces the running one (a transition scene fades between them).
    void replaceScene(const ScenePtr& scene);
    // The scene replaces the running one and every suspended scene beneath it is released
    // (its timers and actions end, it is never shown again), so the stack holds only the new
    // scene. With a transition scene the running scene fades into the new one; the scenes
    // beneath go at once. For leaving a pushed scene for good, with its caller underneath.
    void replaceAllScenes(const ScenePtr& scene);
    void pushScene(const ScenePtr& scene);
    void popScene();
    // The scene on stage: the transition while one runs.
    Scene* getRunningScene() const { return running_.get(); }
    ScenePtr runningScenePtr() const { return running_; }
    // The scene the game is in: a transition's incoming scene while one runs.
    Scene* getCurrentScene() const;
    // The scene that will be shown once the scene changes asked for and the running transition
    // are over (the running scene when there are none); null before the first scene is asked
    // for. What is done to it now is still there when the player sees it.
    Scene* getUpcomingScene() const;
    // Bottom of the stack first; the running scene last.
    const std::vector<ScenePtr>& getSceneStack() const { return stack_; }
    bool isInTransition() const;
    bool hasPendingSceneChange() const { return !pending_.empty(); }

    // ---- frame loop ----
    // Seconds per frame; game time always advances by this fixed step.
    void setAnimationInterval(double seconds) {
        timeBase_ = time_;
        frameBase_ = frames_;
        interval_ = seconds;
    }
    double getAnimationInterval() const { return interval_; }
    // While the loop runs, the store's flushes wait for the end of the frame; while it is
    // stopped (the app in the background) they are written at once.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // One frame: apply a pending scene change, dispatch queued input, fire timers, step
    // actions, draw, then write the settings saved during it, once. Nothing happens while the
    // loop is stopped (returns false).
    bool mainLoop();
    double getTotalTime() const { return time_; }  // seconds of game time
    // The game clock itself, for stamping events.
    const double* totalTimeSource() const { return &time_; }
    uint64_t getTotalFrames() const { return frames_; }
    // Called by a transition when it ends.
    void finishTransition(const ScenePtr& incoming);
    // Ends every scene (engine shutdown).
    void shutdown();

  private:
    enum class PendingKind { None, Run, Replace, ReplaceAll, Push, Pop };
    struct Pending {
        PendingKind kind = PendingKind::None;
        ScenePtr scene;
    };
    void applyPending();
    void apply(const Pending& p);
    void replaceRunning(const ScenePtr& scene);
    void releaseSuspended(const ScenePtr& keep);
    void endTransitionNow();

    Engine& engine_;
    Size frame_ = kDefaultDesignSize;
    Size design_ = kDefaultDesignSize;
    bool hasView_ = false;
    bool displayStats_ = false;
    ScenePtr running_;
    std::vector<ScenePtr> stack_;
    std::vector<Pending> pending_;  // applied in order at the start of the next frame
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    int trimAfterFrames_ = 0;  // a scene went: its memory goes back after this many frames
    double time_ = 0;
    // Game time is counted from these, so it reads exact multiples of the interval.
    double timeBase_ = 0;
    uint64_t frameBase_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace eng
