// Base classes of actions: the start/step/stop protocol and interval timekeeping.
#include "platform/actions/action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    started_ = true;
}

void Action::stop() {
    started_ = false;
}

bool ActionInterval::initWithDuration(float d) {
    duration_ = std::max(0.f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    // The first step applies t = 0 in the frame the action starts; time counts from the next.
    if (firstTick_)
        advanceTo(0.0);
    else
        advanceTo(elapsed_ + double(dt));
}

void ActionInterval::advanceTo(double seconds) {
    firstTick_ = false;
    elapsed_ = seconds;
    update(progress());
}

float ActionInterval::progress() const {
    if (elapsed_ + kEpsilon >= double(duration_)) return 1.f;
    return float(std::max(0.0, elapsed_ / double(duration_)));
}

bool ActionInterval::isDone() const {
    return !firstTick_ && elapsed_ + kEpsilon >= double(duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.f);
}

}  // namespace eng
