// Per-target timers keyed by name. A timer created in frame N counts time from frame N + 1,
// so "once after 1 s" fires 60 frames later; one made while its target is held (off stage or
// paused by the game: Node::isHeld) counts from the frame after the target runs again (as an
// action's t = 0 step). A held target's timers stand still.
// Re-scheduling a key that is already scheduled on the same target does not add a timer and does
// not restart it: it only changes the interval.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/node.h"

namespace eng {

struct TimerInfo {
    std::string key;
    float interval = 0;   // seconds
    unsigned repeat = 0;  // kRepeatForever: no end
    float delay = 0;      // seconds
    double elapsed = 0;   // seconds toward the next call
    unsigned fired = 0;   // calls so far
    bool paused = false;
};

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();

    void schedule(Node* target, const std::string& key, TimerCallback fn, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    // Fires due timers of unpaused targets, in the order they were first scheduled.
    void update(float dt);
    std::vector<TimerInfo> timersOf(const Node* target) const;
    // The director's frame number: timers created in a frame start counting in the next one.
    void setCurrentFrame(uint64_t frame);
    // Drops every timer (engine shutdown).
    void unscheduleAll();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
