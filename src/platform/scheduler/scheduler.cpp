// Scheduler: keyed timers per target, targets in the order they first scheduled, each found
// through the node's own entry slot. During an update timers are only appended or marked dead and
// nothing is released until it ends, and every callback runs with its target held, so a callback
// may unschedule itself, schedule more, or remove its node. Dead targets leave the list in one
// sweep once they are many, so taking down n nodes costs time in proportion to n.
#include "platform/scheduler/scheduler.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {

// Allowed rounding when comparing accumulated time with a delay or interval (seconds).
constexpr double kEpsilon = 1e-6;

std::atomic<uint64_t> g_nextScheduler{1};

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
// Heap-held: a callback may add timers to its own target while it runs.
using TimerPtr = std::unique_ptr<Timer>;

struct Target {
    Node* node = nullptr;
    std::weak_ptr<Node> weak;
    bool dead = false;
    bool hasDead = false;  // some timer is dead
    std::vector<TimerPtr> timers;
};

}  // namespace

struct Scheduler::Impl {
    // Owned here; a dead target stays (skipped) until the next sweep of the list.
    std::vector<std::unique_ptr<Target>> targets;
    const uint64_t id = g_nextScheduler.fetch_add(1, std::memory_order_relaxed);
    size_t deadTargets = 0;
    uint64_t frame = 0;
    bool updating = false;
    // Timers dropped during an update; released once it is over.
    std::vector<TimerPtr> released;

    Target* find(const Node* n) const {
        if (!n) return nullptr;
        const Node::EngineEntry& e = n->timerEntry();
        return e.owner == id ? static_cast<Target*>(e.entry) : nullptr;
    }

    Timer* findTimer(Target* t, const std::string& key) const {
        for (const TimerPtr& tm : t->timers) {
            if (!tm->dead && tm->key == key) return tm.get();
        }
        return nullptr;
    }

    // The target leaves its node at once (but at shutdown: see ActionManager) and the list at
    // the next sweep.
    void retire(Target* t, bool detach = true) {
        if (detach) {
            Node::EngineEntry& e = t->node->timerEntry();
            if (e.owner == id && e.entry == t) e = {};
        }
        // Let go of the node's memory now, while it is at hand, not in the later sweep.
        t->weak.reset();
        t->dead = true;
        ++deadTargets;
    }

    // Dead targets go once they are as many as the living.
    void sweepList() {
        if (updating || deadTargets == 0 || deadTargets * 2 < targets.size()) return;
        std::erase_if(targets, [](const std::unique_ptr<Target>& t) { return t->dead; });
        deadTargets = 0;
    }

    void sweepTimers(Target* t) {
        if (t->hasDead) {
            t->hasDead = false;
            std::erase_if(t->timers, [](const TimerPtr& tm) { return tm->dead; });
        }
        if (t->timers.empty()) retire(t);
    }

    void sweep(Target* t) {
        if (updating) return;
        sweepTimers(t);
        sweepList();
    }

    static void fire(Target& t, Timer& tm) {
        const float since = float(tm.sinceLast);
        tm.sinceLast = 0;
        ++tm.fired;
        // Gone before the last call, so the callback may schedule the same key anew.
        if (tm.repeat != kRepeatForever && tm.fired > tm.repeat) {
            tm.dead = true;
            t.hasDead = true;
        }
        tm.fn(since);
    }

    static void tick(Target& t, Timer& tm, float dt) {
        tm.elapsed += double(dt);
        tm.sinceLast += double(dt);
        if (tm.useDelay) {
            if (tm.elapsed + kEpsilon < double(tm.delay)) return;
            tm.elapsed -= double(tm.delay);
            tm.useDelay = false;
            fire(t, tm);
            return;
        }
        if (tm.interval <= 0.f) {
            tm.elapsed = 0;
            fire(t, tm);
            return;
        }
        if (tm.elapsed + kEpsilon < double(tm.interval)) return;
        // Keep the remainder so the calls stay on their grid; intervals shorter than a frame
        // fire once per frame.
        tm.elapsed -= double(tm.interval);
        if (tm.elapsed >= double(tm.interval)) tm.elapsed = 0;
        fire(t, tm);
    }

    void compact() {
        for (const std::unique_ptr<Target>& t : targets) {
            if (!t->dead) sweepTimers(t.get());
        }
        sweepList();
    }

    // Takes the target's timers out, to be released by the caller (or after the update).
    std::vector<TimerPtr> takeTimers(Target* t) {
        std::vector<TimerPtr> out;
        out.swap(t->timers);
        for (const TimerPtr& tm : out) tm->dead = true;
        if (updating) {
            for (TimerPtr& tm : out) released.push_back(std::move(tm));
            out.clear();
        }
        return out;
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
        auto nt = std::make_unique<Target>();
        nt->node = target;
        nt->weak = target->weak_from_this();
        t = nt.get();
        target->timerEntry() = {t, m.id};
        m.targets.push_back(std::move(nt));
    }
    if (Timer* existing = m.findTimer(t, key)) {
        // Same key again: the pending timer keeps its time; only the interval changes.
        existing->interval = std::max(0.f, interval);
        return;
    }
    auto tm = std::make_unique<Timer>();
    tm->key = key;
    tm->fn = std::move(fn);
    tm->interval = std::max(0.f, interval);
    tm->repeat = repeat;
    tm->delay = std::max(0.f, delay);
    tm->useDelay = delay > 0.f;
    tm->born = m.frame;
    tm->skipFirst = paused;
    t->timers.push_back(std::move(tm));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    Target* t = impl_->find(target);
    if (!t) return;
    if (Timer* tm = impl_->findTimer(t, key)) {
        tm->dead = true;
        t->hasDead = true;
        impl_->sweep(t);
    }
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    Impl& m = *impl_;
    Target* t = m.find(target);
    if (!t) return;
    m.retire(t);
    // Callbacks may own nodes: release them only once our structures are consistent.
    std::vector<TimerPtr> dropped = m.takeTimers(t);
    m.sweepList();
    dropped.clear();
}

void Scheduler::unscheduleAll() {
    Impl& m = *impl_;
    std::vector<TimerPtr> dropped;
    for (const std::unique_ptr<Target>& t : m.targets) {
        if (t->dead) continue;
        m.retire(t.get(), false);
        for (TimerPtr& tm : m.takeTimers(t.get())) dropped.push_back(std::move(tm));
    }
    m.sweepList();
    dropped.clear();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    Target* t = impl_->find(target);
    return t && impl_->findTimer(t, key);
}

void Scheduler::setCurrentFrame(uint64_t frame) {
    impl_->frame = frame;
}

void Scheduler::update(float dt) {
    Impl& m = *impl_;
    if (m.updating) return;
    m.updating = true;
    // Targets are owned by the list and never freed while it is stepped.
    const size_t n = m.targets.size();
    for (size_t i = 0; i < n; ++i) {
        Target* t = m.targets[i].get();
        if (t->dead || t->node->isHeld()) continue;
        std::shared_ptr<Node> keep = t->weak.lock();
        if (!keep) {
            t->weak = t->node->weak_from_this();
            keep = t->weak.lock();
        }
        for (size_t j = 0; j < t->timers.size(); ++j) {
            if (t->dead || t->node->isHeld()) break;
            Timer* tm = t->timers[j].get();  // alive: nothing is released while stepping
            if (tm->dead) continue;
            if (tm->born == m.frame || tm->skipFirst) {
                tm->skipFirst = false;
                continue;
            }
            Impl::tick(*t, *tm, dt);
        }
    }
    m.updating = false;
    m.compact();
    // Released last: dropping them may destroy nodes, which come back here.
    std::vector<TimerPtr> released;
    released.swap(m.released);
    released.clear();
}

std::vector<TimerInfo> Scheduler::timersOf(const Node* target) const {
    std::vector<TimerInfo> out;
    Target* t = impl_->find(target);
    if (!t) return out;
    for (const TimerPtr& tm : t->timers) {
        if (tm->dead) continue;
        out.push_back({tm->key, tm->interval, tm->repeat, tm->delay, tm->elapsed, tm->fired,
                       t->node->isHeld()});
    }
    return out;
}

}  // namespace eng
