// Sequences, spawns, repeats and eases. Compositions drive their children by absolute time
// since the composition started, so what one child leaves over at its end goes to the next
// and a long chain never drifts. Each child's stop hook runs once, when the composition
// moves past it or is itself stopped.
#include <algorithm>

#include "platform/actions/actions.h"

namespace eng {

namespace {

// Brings a child to `local` seconds since its own start. Instant children fire once.
void driveTo(FiniteTimeAction& a, double local) {
    if (ActionInterval* ai = a.asInterval()) {
        // Past the end, a 0.5 s child asked for 0.7 lands on 0.5 and is done; the caller hands the
        // spare 0.2 on from its own clock. The lower bound matters too: a child may count as done
        // up to kEpsilon early, which makes the next one's local time slightly negative.
        ai->advanceTo(std::clamp(local, 0.0, double(ai->getDuration())));
    } else if (!a.isDone()) {
        a.step(0.f);
    }
}

// Runs a finished child's stop hook. The flag is up meanwhile, so a hook that stops the
// composition (by stopping the node's actions, say) does not get the child stopped twice.
void stopChild(Action& child, bool& stopping) {
    stopping = true;
    child.stop();
    stopping = false;
}

// Null stays null: the wrappers below accept an empty inner action and run as nothing.
FiniteTimeActionPtr cloneFinite(const FiniteTimeActionPtr& a) {
    return a ? std::dynamic_pointer_cast<FiniteTimeAction>(a->clone()) : nullptr;
}

std::shared_ptr<ActionInterval> cloneInterval(const std::shared_ptr<ActionInterval>& a) {
    return a ? std::dynamic_pointer_cast<ActionInterval>(a->clone()) : nullptr;
}

bool anyReachesOut(const std::vector<FiniteTimeActionPtr>& actions) {
    // One such child is enough to make the whole composition count as reaching out.
    return std::any_of(actions.begin(), actions.end(),
                       [](const FiniteTimeActionPtr& a) { return a->mayReachOut(); });
}

std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> v) {
    std::erase(v, nullptr);
    return v;
}

}  // namespace

// ---- Sequence ----

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
    auto s = std::make_shared<Sequence>();
    s->actions_ = withoutNulls(std::move(actions));
    double end = 0;
    for (const FiniteTimeActionPtr& a : s->actions_) {
        end += double(a->getDuration());
        // Running end times: durations 0.5, 0 and 1 give 0.5, 0.5 and 1.5. Each child starts at
        // the end time before its own.
        s->ends_.push_back(end);
    }
    s->initWithDuration(float(end));
    return s;
}

ActionPtr Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (const FiniteTimeActionPtr& a : actions_) copies.push_back(cloneFinite(a));
    return create(std::move(copies));
}

bool Sequence::mayReachOut() const {
    return anyReachesOut(actions_);
}

ActionPtr Sequence::reverse() const {
    std::vector<FiniteTimeActionPtr> rev;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto r = std::dynamic_pointer_cast<FiniteTimeAction>((*it)->reverse());
        // One child without a reverse leaves the whole sequence without one.
        if (!r) return nullptr;
        rev.push_back(r);
    }
    return create(std::move(rev));
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No child is started yet. Each starts only when its turn comes in run(), so it reads the node
    // as the child before left it.
    current_ = -1;
}

void Sequence::advanceTo(double seconds) {
    firstTick_ = false;
    elapsed_ = seconds;
    // Passes seconds straight on instead of going through progress(), whose float would round
    // them.
    run(seconds);
}

void Sequence::update(float t) {
    // The way in for a wrapper that drives by progress: t = 0.5 of a 1.5 s sequence runs to 0.75
    // s.
    if (!ends_.empty()) run(double(t) * ends_.back());
}

void Sequence::run(double time) {
    if (actions_.empty()) return;
    const double total = ends_.back();
    // Snaps to the exact end, so rounding cannot leave the last child just short of it.
    if (time >= total - kEpsilon) time = total;
    const int n = int(actions_.size());
    for (;;) {
        if (current_ < 0) {
            current_ = 0;
            actions_[0]->startWithTarget(target_);
        }
        FiniteTimeAction& a = *actions_[size_t(current_)];
        const double start = current_ == 0 ? 0.0 : ends_[size_t(current_ - 1)];
        driveTo(a, time - start);
        if (!started_) return;  // a call-back stopped the sequence
        // The last child stays current when done; its stop hook runs from Sequence::stop().
        if (!a.isDone() || current_ + 1 >= n) return;
        stopChild(a, stoppingChild_);
        // The child's stop hook may have stopped the sequence. That sets current_ to the number of
        // actions, so going on would index past the end.
        if (!started_) return;
        ++current_;
        actions_[size_t(current_)]->startWithTarget(target_);
    }
}

void Sequence::stop() {
    // Only the current child can be under way. It is skipped while stopChild() is already running
    // its hook.
    if (current_ >= 0 && current_ < int(actions_.size()) && !stoppingChild_) {
        FiniteTimeAction& a = *actions_[size_t(current_)];
        if (a.isStarted()) a.stop();
    }
    current_ = int(actions_.size());  // a stop hook must not run twice
    ActionInterval::stop();
}

// ---- Spawn ----

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
    auto s = std::make_shared<Spawn>();
    s->actions_ = withoutNulls(std::move(actions));
    float d = 0;
    // A spawn lasts as long as its longest child.
    for (const FiniteTimeActionPtr& a : s->actions_) d = std::max(d, a->getDuration());
    s->initWithDuration(d);
    return s;
}

ActionPtr Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> copies;
    for (const FiniteTimeActionPtr& a : actions_) copies.push_back(cloneFinite(a));
    return create(std::move(copies));
}

bool Spawn::mayReachOut() const {
    return anyReachesOut(actions_);
}

ActionPtr Spawn::reverse() const {
    std::vector<FiniteTimeActionPtr> rev;
    for (const FiniteTimeActionPtr& a : actions_) {
        auto r = std::dynamic_pointer_cast<FiniteTimeAction>(a->reverse());
        if (!r) return nullptr;
        rev.push_back(r);
    }
    // The reversed children also start together, whatever their lengths.
    return create(std::move(rev));
}

void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Cleared on every start, so a spawn inside a repeat runs all its children again.
    finished_.assign(actions_.size(), false);
    // All start before any is driven, so each reads the node's values before the others change
    // them.
    for (const FiniteTimeActionPtr& a : actions_) a->startWithTarget(t);
}

void Spawn::advanceTo(double seconds) {
    firstTick_ = false;
    elapsed_ = seconds;
    run(seconds);
}

void Spawn::update(float t) {
    run(double(t) * double(duration_));
}

void Spawn::run(double time) {
    if (time >= double(duration_) - kEpsilon) time = double(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction& a = *actions_[i];
        // Each child gets the same time, and driveTo() holds the shorter ones at their end: with
        // 0.3 s and 1 s children, time 0.4 finishes the first and puts the second at 0.4.
        driveTo(a, time);
        if (!started_) return;
        if (a.isDone()) {
            // Marked before its stop hook runs, so a hook that stops the spawn does not get this
            // child stopped twice.
            finished_[i] = true;
            a.stop();
            if (!started_) return;
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // finished_ is empty until the first start, hence the size check.
        if (i < finished_.size() && !finished_[i] && actions_[i]->isStarted()) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// ---- Repeat ----

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr inner, unsigned times) {
    auto r = std::make_shared<Repeat>();
    r->inner_ = std::move(inner);
    // No inner action means no runs, so run() and startWithTarget() may use inner_ whenever times_
    // is above 0.
    r->times_ = r->inner_ ? times : 0;
    r->initWithDuration(r->inner_ ? r->inner_->getDuration() * float(r->times_) : 0.f);
    return r;
}

ActionPtr Repeat::clone() const {
    return create(cloneFinite(inner_), times_);
}

bool Repeat::mayReachOut() const {
    return inner_ && inner_->mayReachOut();
}

ActionPtr Repeat::reverse() const {
    // Gives an empty copy, not null, so a sequence holding this can still be reversed.
    if (!inner_) return clone();
    auto r = std::dynamic_pointer_cast<FiniteTimeAction>(inner_->reverse());
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    total_ = 0;
    if (times_ > 0) inner_->startWithTarget(t);
}

void Repeat::advanceTo(double seconds) {
    firstTick_ = false;
    elapsed_ = seconds;
    run(seconds);
}

void Repeat::update(float t) {
    run(double(t) * double(duration_));
}

// With a 0.5 s inner action run 3 times, time 1.2 finishes two runs and drives the third to 0.2.
// An inner action without duration does all its runs in one call.
void Repeat::run(double time) {
    if (total_ >= times_) return;
    const double d = double(inner_->getDuration());
    const double full = d * double(times_);
    if (time >= full - kEpsilon) time = full;
    for (;;) {
        // Each run restarts the inner action, so it re-reads the node; leftovers carry over.
        driveTo(*inner_, time - d * double(total_));
        if (!started_) return;
        if (!inner_->isDone()) return;
        stopChild(*inner_, stoppingInner_);
        ++total_;
        // Leaves before the restart, so the inner action is not started again after its last run.
        if (total_ >= times_ || !started_) return;
        inner_->startWithTarget(target_);
    }
}

bool Repeat::isDone() const {
    // Goes by finished runs, not the clock: done only after the last run's stop hook. With no runs
    // to do, it is done after the first step.
    return !firstTick_ && total_ >= times_;
}

void Repeat::stop() {
    if (inner_ && inner_->isStarted() && !stoppingInner_) inner_->stop();
    ActionInterval::stop();
}

// ---- RepeatForever ----

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<ActionInterval> inner) {
    auto r = std::make_shared<RepeatForever>();
    r->inner_ = std::move(inner);
    return r;
}

ActionPtr RepeatForever::clone() const {
    return create(cloneInterval(inner_));
}

bool RepeatForever::mayReachOut() const {
    return inner_ && inner_->mayReachOut();
}

ActionPtr RepeatForever::reverse() const {
    if (!inner_) return clone();
    auto r = std::dynamic_pointer_cast<ActionInterval>(inner_->reverse());
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    elapsed_ = 0;
    runStart_ = 0;
    firstTick_ = true;
    if (inner_) inner_->startWithTarget(t);
}

void RepeatForever::step(float dt) {
    if (!inner_) return;
    // The first step stays at time 0, as for other interval actions.
    if (firstTick_)
        firstTick_ = false;
    else
        elapsed_ += double(dt);
    const double d = double(inner_->getDuration());
    for (;;) {
        driveTo(*inner_, elapsed_ - runStart_);
        if (!started_ || !inner_->isDone()) return;
        stopChild(*inner_, stoppingInner_);
        if (!started_) return;
        // Moves on by the exact duration, not to the present time, so nothing is lost: with 0.5 s
        // runs and 0.52 s elapsed, the new run is driven straight to 0.02.
        runStart_ += d;
        inner_->startWithTarget(target_);
        // An inner action without duration runs once per frame, not endlessly.
        if (d <= ActionInterval::kEpsilon) return;
    }
}

void RepeatForever::stop() {
    if (inner_ && inner_->isStarted() && !stoppingInner_) inner_->stop();
    Action::stop();
}

// ---- EaseBackOut ----

std::shared_ptr<EaseBackOut> EaseBackOut::create(std::shared_ptr<ActionInterval> inner) {
    auto e = std::make_shared<EaseBackOut>();
    e->initWithDuration(inner ? inner->getDuration() : 0.f);
    // Moved only after the duration has been read, since the move empties inner.
    e->inner_ = std::move(inner);
    return e;
}

ActionPtr EaseBackOut::clone() const {
    return create(cloneInterval(inner_));
}

bool EaseBackOut::mayReachOut() const {
    return inner_ && inner_->mayReachOut();
}

void EaseBackOut::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

void EaseBackOut::update(float t) {
    if (!inner_) return;
    // Overshoots a little past the end, then settles on it.
    constexpr float kOvershoot = 1.70158f;
    const float u = t - 1.f;
    // At t = 0.5, u is -0.5 and the result about 1.088, already past the end; t = 0 gives 0. From
    // t = 1 the inner action gets exactly 1, free of rounding.
    inner_->update(t >= 1.f ? 1.f : u * u * ((kOvershoot + 1.f) * u + kOvershoot) + 1.f);
}

void EaseBackOut::stop() {
    // The inner action is driven by update() alone and never asked whether it is done, so its stop
    // hook runs here, at the end as well as on an early stop.
    if (inner_ && inner_->isStarted()) inner_->stop();
    ActionInterval::stop();
}

}  // namespace eng
