// Action base classes. Timing rule: an action's first step runs in the frame it was started,
// with elapsed time 0 (so instant parts apply at once); its time counts from the next frame.
// A 1 s action started in frame N therefore completes in frame N + 60.
#pragma once

#include <memory>

namespace eng {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action : public std::enable_shared_from_this<Action> {
  public:
    virtual ~Action() = default;

    // A fresh, unstarted copy with the same parameters.
    virtual ActionPtr clone() const = 0;
    // The reverse action, or null when the action has none.
    virtual ActionPtr reverse() const { return nullptr; }

    // Start hook: the action begins on the node. Reads the node's current values.
    virtual void startWithTarget(Node* target);
    // Stop hook: runs once when the action completes, when its sequence moves on, or when it
    // is stopped. Overrides call the base.
    virtual void stop();
    // Advance by dt seconds.
    virtual void step(float dt) = 0;
    // Apply progress t: 0..1 from the clock, and past 1 on the way through an ease that
    // overshoots; t = 1 exactly is the end value.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // False when its hooks run only the engine's stock code, which never removes or destroys a
    // node: the action manager then need not hold the node alive while stepping it. Call-backs
    // and custom actions may do anything.
    virtual bool mayReachOut() const { return true; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    // Started and not yet stopped.
    bool isStarted() const { return started_; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
    bool started_ = false;
};

class ActionInterval;

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // The action as an interval action, or null for an instant one (compositions ask every
    // frame, so this is no run-time type lookup).
    ActionInterval* asInterval();

  protected:
    float duration_ = 0.f;
    bool interval_ = false;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

// An action with a duration (0 allowed: it completes on its first step). Each step calls
// update(min(1, elapsed / duration)). Custom actions derive from it and override
// startWithTarget (start hook), update (step hook) and stop (stop hook).
class ActionInterval : public FiniteTimeAction {
  public:
    ActionInterval() { interval_ = true; }
    // Seconds.
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override;
    // Seconds since the start (double, so long chains do not drift).
    double getElapsed() const { return elapsed_; }
    // Jumps to `seconds` since the start and applies the matching progress. Compositions
    // drive their children through it, so time left over by one child is never lost.
    virtual void advanceTo(double seconds);
    // Progress for the current elapsed time: 0..1.
    float progress() const;

    // Time comparisons allow this much rounding (seconds), so 60 steps of 1/60 s reach 1 s.
    static constexpr double kEpsilon = 1e-6;

  protected:
    double elapsed_ = 0.0;
    bool firstTick_ = true;
};
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

inline ActionInterval* FiniteTimeAction::asInterval() {
    return interval_ ? static_cast<ActionInterval*>(this) : nullptr;
}

// An action that completes at once.
class ActionInstant : public FiniteTimeAction {
  public:
    void step(float) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

  protected:
    bool done_ = false;
};

}  // namespace eng
