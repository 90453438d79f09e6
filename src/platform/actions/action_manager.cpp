// Action manager: actions grouped per target in the order their targets first got one, each
// target's group found through the node's own entry slot. While stepping, records are only appended
// or marked dead (never erased), and nothing is released: what goes meanwhile waits in a list until
// the update ends, so call-backs may run, stop or add actions and remove or destroy nodes safely. A
// target whose actions may reach out to game code is held alive while they step. Dead targets leave
// the list in one sweep once they are many, so taking down n nodes costs time in proportion to n.
#include "platform/actions/action_manager.h"

#include <algorithm>
#include <atomic>

#include "platform/core/node.h"

namespace eng {

namespace {

struct Record {
    ActionPtr action;
    bool fresh = true;  // not stepped yet: its first step applies t = 0
    bool dead = false;
    // Run on a node off stage: the start hook waits for the first step, so the action reads
    // the node as it is when its scene runs, not as it was when the action was queued.
    bool queued = false;
    bool reachesOut = true;  // may run game code (see Action::mayReachOut)
};

struct Element {
    Node* target = nullptr;
    std::weak_ptr<Node> weak;
    bool dead = false;
    unsigned reachingOut = 0;  // records, live or not, that may run game code
    bool hasDead = false;      // some record is dead
    std::vector<Record> records;
};

// Actions started from call-backs still get their first step in the same frame; this bounds
// chains of actions that start each other.
constexpr int kMaxFreshRounds = 1000;

std::atomic<uint64_t> g_nextManager{1};

}  // namespace

struct ActionManager::Impl {
    // Owned here; a dead element stays (skipped) until the next sweep of the list.
    std::vector<std::unique_ptr<Element>> elements;
    const uint64_t id = g_nextManager.fetch_add(1, std::memory_order_relaxed);
    size_t deadElements = 0;
    bool updating = false;
    bool addedWhileUpdating = false;
    // Records dropped while stepping; released once the update is over.
    std::vector<Record> released;

    Element* find(const Node* t) const {
        if (!t) return nullptr;
        const Node::EngineEntry& e = t->actionEntry();
        return e.owner == id ? static_cast<Element*>(e.entry) : nullptr;
    }

    // The element leaves its node at once and the list at the next sweep. At shutdown the
    // node is not touched (one destroyed under another engine may be gone): its stamp tells
    // that the entry is no longer ours anyway.
    void retire(Element* el, bool detach = true) {
        if (detach) {
            Node::EngineEntry& e = el->target->actionEntry();
            if (e.owner == id && e.entry == el) e = {};
        }
        // Let go of the node's memory now, while it is at hand, not in the later sweep.
        el->weak.reset();
        el->dead = true;
        ++deadElements;
    }

    // Dead elements go once they are as many as the living: each sweep is paid for by as many
    // removals.
    void sweepList() {
        if (updating || deadElements == 0 || deadElements * 2 < elements.size()) return;
        std::erase_if(elements, [](const std::unique_ptr<Element>& e) { return e->dead; });
        deadElements = 0;
    }

    // Dead records go; an element left without any retires.
    void sweepRecords(Element* el) {
        if (el->hasDead) {
            el->hasDead = false;
            std::erase_if(el->records, [](const Record& r) { return r.dead; });
            el->reachingOut =
                static_cast<unsigned>(std::count_if(el->records.begin(), el->records.end(),
                                                    [](const Record& r) { return r.reachesOut; }));
        }
        if (el->records.empty()) retire(el);
    }

    // Between frames records can go at once.
    void sweep(Element* el) {
        if (updating) return;
        sweepRecords(el);
        sweepList();
    }

    void stepRecord(Element* el, size_t i, float dt) {
        if (el->records[i].dead) return;
        Action* a = el->records[i].action.get();  // alive: nothing is released while stepping
        if (el->records[i].queued) {
            el->records[i].queued = false;
            a->startWithTarget(el->target);
            // The start hook may have stopped the action, paused or dropped the node.
            if (el->dead || el->target->isHeld() || el->records[i].dead) return;
        }
        const bool fresh = el->records[i].fresh;
        el->records[i].fresh = false;
        a->step(fresh ? 0.f : dt);
        if (el->dead) return;
        Record& after = el->records[i];  // the vector may have grown
        if (!after.dead && a->isDone()) {
            after.dead = true;
            el->hasDead = true;
            a->stop();
        }
    }

    void stepElement(Element* el, float dt, bool freshOnly) {
        if (el->dead || el->target->isHeld()) return;
        // Game code may remove the node: it is held until its actions have stepped. A node that
        // was not yet owned by a shared pointer when its first action came gets its reference
        // now.
        std::shared_ptr<Node> keep;
        if (el->reachingOut > 0) {
            keep = el->weak.lock();
            if (!keep) {
                el->weak = el->target->weak_from_this();
                keep = el->weak.lock();
            }
        }
        const size_t n = el->records.size();
        for (size_t i = 0; i < (freshOnly ? el->records.size() : n); ++i) {
            if (el->dead || el->target->isHeld()) break;
            if (freshOnly && !el->records[i].fresh) continue;
            stepRecord(el, i, dt);
        }
    }

    // After an update: dead records go, and elements left without any.
    void compact() {
        for (const std::unique_ptr<Element>& el : elements) {
            if (!el->dead) sweepRecords(el.get());
        }
        sweepList();
    }

    // Takes the element's records out, to be released by the caller (or after the update).
    std::vector<Record> takeRecords(Element* el) {
        std::vector<Record> out;
        out.swap(el->records);
        el->reachingOut = 0;
        if (updating) {
            for (Record& r : out) released.push_back(std::move(r));
            out.clear();
        }
        return out;
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    removeAll();
}

void ActionManager::addAction(const ActionPtr& action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* el = impl_->find(target);
    if (!el) {
        auto e = std::make_unique<Element>();
        e->target = target;
        e->weak = target->weak_from_this();
        el = e.get();
        target->actionEntry() = {el, impl_->id};
        impl_->elements.push_back(std::move(e));
    }
    const bool queue = paused;
    const bool reachesOut = action->mayReachOut();
    el->records.push_back({action, true, false, queue, reachesOut});
    if (reachesOut) ++el->reachingOut;
    if (impl_->updating) impl_->addedWhileUpdating = true;
    if (!queue) action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* el = impl_->find(action->getTarget());
    if (!el) {
        // A queued action has no target yet: look for its record.
        for (const std::unique_ptr<Element>& e : impl_->elements) {
            if (e->dead) continue;
            for (const Record& r : e->records) {
                if (!r.dead && r.action.get() == action) el = e.get();
            }
            if (el) break;
        }
    }
    if (!el) return;
    Node* const target = el->target;
    for (size_t i = 0; i < el->records.size(); ++i) {
        Record& r = el->records[i];
        if (r.dead || r.action.get() != action) continue;
        r.dead = true;
        el->hasDead = true;
        ActionPtr keep = r.action;
        if (keep->isStarted()) keep->stop();
        break;
    }
    if ((el = impl_->find(target))) impl_->sweep(el);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* el = impl_->find(target);
    if (!el) return;
    if (!impl_->updating) {
        // Out first, then the stop hooks: a hook may start new actions on the same node.
        std::vector<Record> stopping = impl_->takeRecords(el);
        impl_->sweep(el);
        for (const Record& r : stopping)
            if (!r.dead && r.action->isStarted()) r.action->stop();
        return;
    }
    // While stepping, records are only marked: the update walks them by index.
    std::vector<ActionPtr> stopping;
    for (Record& r : el->records) {
        if (r.dead) continue;
        r.dead = true;
        el->hasDead = true;
        stopping.push_back(r.action);
    }
    for (const ActionPtr& a : stopping) {
        if (a->isStarted()) a->stop();
    }
    if ((el = impl_->find(target))) impl_->sweep(el);
}

void ActionManager::forgetTarget(Node* target) {
    Element* el = impl_->find(target);
    if (!el) return;
    impl_->retire(el);
    // Released outside our structures: dropping an action may destroy nodes that come back here.
    std::vector<Record> dropped = impl_->takeRecords(el);
    impl_->sweepList();
    dropped.clear();
}

void ActionManager::removeAll() {
    Impl& m = *impl_;
    std::vector<Record> dropped;
    for (const std::unique_ptr<Element>& el : m.elements) {
        if (el->dead) continue;
        m.retire(el.get(), false);
        std::vector<Record> taken = m.takeRecords(el.get());
        for (Record& r : taken) dropped.push_back(std::move(r));
    }
    m.sweepList();
    dropped.clear();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* el = impl_->find(target);
    if (!el) return;
    for (const Record& r : el->records) {
        if (!r.dead && r.action->getTag() == tag) {
            removeAction(r.action.get());
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* el = impl_->find(target);
    if (!el) return nullptr;
    for (const Record& r : el->records) {
        if (!r.dead && r.action->getTag() == tag) return r.action.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Element* el = impl_->find(target);
    if (!el) return 0;
    return size_t(std::count_if(el->records.begin(), el->records.end(),
                                [](const Record& r) { return !r.dead; }));
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    if (m.updating) return;
    m.updating = true;
    m.addedWhileUpdating = false;
    // Elements are owned by the list and never freed while it is stepped; new ones are
    // appended (and only take their first step below).
    const size_t n = m.elements.size();
    for (size_t i = 0; i < n; ++i) m.stepElement(m.elements[i].get(), dt, false);
    // Actions started by call-backs during this update take their t = 0 step now.
    for (int round = 0; m.addedWhileUpdating && round < kMaxFreshRounds; ++round) {
        m.addedWhileUpdating = false;
        for (size_t i = 0; i < m.elements.size(); ++i) m.stepElement(m.elements[i].get(), dt, true);
    }
    m.updating = false;
    m.compact();
    // Released last: dropping them may destroy nodes, which come back here.
    std::vector<Record> released;
    released.swap(m.released);
    released.clear();
}

std::vector<const Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<const Action*> out;
    if (Element* el = impl_->find(target)) {
        for (const Record& r : el->records) {
            if (!r.dead) out.push_back(r.action.get());
        }
    }
    return out;
}

}  // namespace eng
