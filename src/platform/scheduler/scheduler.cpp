// Scheduler: keyed timers per target, targets in the order they first scheduled. During an
// update timers are only appended or marked dead, and every callback runs with its timer and
// its target held, so a callback may unschedule itself, schedule more, or remove its node.
#include "platform/scheduler/scheduler.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

namespace {

// Allowed rounding when comparing accumulated time with a delay or interval (seconds).
constexpr double kEpsilon = 1e-6;

struct Timer {
    std::string key;
    TimerCallback fn;
    float interval = 0;
    unsigned repeat = 0;
    float delay = 0;
    double elapsed = 0;    // toward the next call
    double sinceLast = 0;  // handed to the callback
    unsigned fired = 0;
    bool useDelay = false;
    bool dead = false;
    uint64_t born = 0;  // frame of creation: not counted in that frame
    // Made while its target was off stage: the first frame it is live does not count either,
    // the way an action's first step applies t = 0.
    bool skipFirst = false;
};
using TimerPtr = std::shared_ptr<Timer>;

struct Target {
    Node* node = nullptr;
    std::weak_ptr<Node> weak;
    bool paused = false;
    bool dead = false;
    std::vector<TimerPtr> timers;
};
using TargetPtr = std::shared_ptr<Target>;

}  // namespace

struct Scheduler::Impl {
    std::vector<TargetPtr> targets;
    std::unordered_map<const Node*, TargetPtr> byNode;
    uint64_t frame = 0;
    bool updating = false;

    Target* find(const Node* n) const {
        auto it = byNode.find(n);
        return it == byNode.end() ? nullptr : it->second.get();
    }

    Timer* findTimer(Target* t, const std::string& key) const {
        for (const TimerPtr& tm : t->timers) {
            if (!tm->dead && tm->key == key) return tm.get();
        }
        return nullptr;
    }

    void sweep(Target* t) {
        if (updating) return;
        std::erase_if(t->timers, [](const TimerPtr& tm) { return tm->dead; });
        if (t->timers.empty()) {
            byNode.erase(t->node);
            std::erase_if(targets, [t](const TargetPtr& p) { return p.get() == t; });
        }
    }

    static void fire(Timer& tm) {
        const float since = float(tm.sinceLast);
        tm.sinceLast = 0;
        ++tm.fired;
        // Gone before the last call, so the callback may schedule the same key anew.
        if (tm.repeat != kRepeatForever && tm.fired > tm.repeat) tm.dead = true;
        tm.fn(since);
    }

    static void tick(Timer& tm, float dt) {
        tm.elapsed += double(dt);
        tm.sinceLast += double(dt);
        if (tm.useDelay) {
            if (tm.elapsed + kEpsilon < double(tm.delay)) return;
            tm.elapsed -= double(tm.delay);
            tm.useDelay = false;
            fire(tm);
            return;
        }
        if (tm.interval <= 0.f) {
            tm.elapsed = 0;
            fire(tm);
            return;
        }
        if (tm.elapsed + kEpsilon < double(tm.interval)) return;
        // Keep the remainder so the calls stay on their grid; intervals shorter than a frame
        // fire once per frame.
        tm.elapsed -= double(tm.interval);
        if (tm.elapsed >= double(tm.interval)) tm.elapsed = 0;
        fire(tm);
    }

    void compact() {
        std::vector<TargetPtr> keep;
        keep.reserve(targets.size());
        for (TargetPtr& t : targets) {
            std::erase_if(t->timers, [](const TimerPtr& tm) { return tm->dead; });
            if (!t->dead && !t->timers.empty()) {
                keep.push_back(std::move(t));
            } else if (!t->dead) {
                byNode.erase(t->node);
            }
        }
        targets.swap(keep);
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() {
    unscheduleAll();
}

void Scheduler::schedule(Node* target, const std::string& key, TimerCallback fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!target || !fn) return;
    Impl& m = *impl_;
    Target* t = m.find(target);
    if (!t) {
        auto nt = std::make_shared<Target>();
        nt->node = target;
        nt->weak = target->weak_from_this();
        nt->paused = paused;
        m.byNode.emplace(target, nt);
        m.targets.push_back(nt);
        t = nt.get();
    }
    if (Timer* existing = m.findTimer(t, key)) {
        // Same key again: the pending timer keeps its time; only the interval changes.
        existing->interval = std::max(0.f, interval);
        return;
    }
    auto tm = std::make_shared<Timer>();
    tm->key = key;
    tm->fn = std::move(fn);
    tm->interval = std::max(0.f, interval);
    tm->repeat = repeat;
    tm->delay = std::max(0.f, delay);
    tm->useDelay = delay > 0.f;
    tm->born = m.frame;
    tm->skipFirst = t->paused;
    t->timers.push_back(std::move(tm));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    Target* t = impl_->find(target);
    if (!t) return;
    if (Timer* tm = impl_->findTimer(t, key)) {
        tm->dead = true;
        impl_->sweep(t);
    }
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    Impl& m = *impl_;
    auto it = m.byNode.find(target);
    if (it == m.byNode.end()) return;
    TargetPtr t = it->second;
    m.byNode.erase(it);
    t->dead = true;
    // Callbacks may own nodes: release them only once our structures are consistent.
    std::vector<TimerPtr> dropped;
    dropped.swap(t->timers);
    for (const TimerPtr& tm : dropped) tm->dead = true;
    if (!m.updating) std::erase_if(m.targets, [&](const TargetPtr& p) { return p == t; });
    dropped.clear();
}

void Scheduler::unscheduleAll() {
    std::vector<TargetPtr> dropped;
    dropped.swap(impl_->targets);
    impl_->byNode.clear();
    for (const TargetPtr& t : dropped) t->dead = true;
    dropped.clear();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    Target* t = impl_->find(target);
    return t && impl_->findTimer(t, key);
}

void Scheduler::pauseTarget(Node* target) {
    if (Target* t = impl_->find(target)) t->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (Target* t = impl_->find(target)) t->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    Target* t = impl_->find(target);
    return t && t->paused;
}

void Scheduler::setCurrentFrame(uint64_t frame) {
    impl_->frame = frame;
}

void Scheduler::update(float dt) {
    Impl& m = *impl_;
    if (m.updating) return;
    m.updating = true;
    const size_t n = m.targets.size();
    for (size_t i = 0; i < n; ++i) {
        TargetPtr t = m.targets[i];
        if (t->dead || t->paused) continue;
        std::shared_ptr<Node> keep = t->weak.lock();
        if (!keep) {
            t->weak = t->node->weak_from_this();
            keep = t->weak.lock();
        }
        for (size_t j = 0; j < t->timers.size(); ++j) {
            if (t->dead || t->paused) break;
            TimerPtr tm = t->timers[j];
            if (tm->dead) continue;
            if (tm->born == m.frame || tm->skipFirst) {
                tm->skipFirst = false;
                continue;
            }
            Impl::tick(*tm, dt);
        }
    }
    m.updating = false;
    m.compact();
}

std::vector<TimerInfo> Scheduler::timersOf(const Node* target) const {
    std::vector<TimerInfo> out;
    Target* t = impl_->find(target);
    if (!t) return out;
    for (const TimerPtr& tm : t->timers) {
        if (tm->dead) continue;
        out.push_back(
            {tm->key, tm->interval, tm->repeat, tm->delay, tm->elapsed, tm->fired, t->paused});
    }
    return out;
}

}  // namespace eng
