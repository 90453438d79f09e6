// Action manager: actions grouped per target in the order their targets first got one.
// While stepping, records are only appended or marked dead (never erased), and each target
// is held through a weak reference, so call-backs may run, stop or add actions and remove or
// destroy nodes safely. Dead records are swept at the end of the frame's update.
#include "platform/actions/action_manager.h"

#include <algorithm>
#include <unordered_map>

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
};

struct Element {
    Node* target = nullptr;
    std::weak_ptr<Node> weak;
    bool paused = false;
    bool dead = false;
    std::vector<Record> records;
};
using ElementPtr = std::shared_ptr<Element>;

// Actions started from call-backs still get their first step in the same frame; this bounds
// chains of actions that start each other.
constexpr int kMaxFreshRounds = 1000;

}  // namespace

struct ActionManager::Impl {
    std::vector<ElementPtr> elements;
    std::unordered_map<const Node*, ElementPtr> byTarget;
    bool updating = false;
    bool addedWhileUpdating = false;

    Element* find(const Node* t) const {
        auto it = byTarget.find(t);
        return it == byTarget.end() ? nullptr : it->second.get();
    }

    void eraseElement(Element* el) {
        byTarget.erase(el->target);
        std::erase_if(elements, [el](const ElementPtr& e) { return e.get() == el; });
    }

    // Between frames records can go at once.
    void sweep(Element* el) {
        if (updating) return;
        std::erase_if(el->records, [](const Record& r) { return r.dead; });
        if (el->records.empty()) eraseElement(el);
    }

    void stepRecord(const ElementPtr& el, size_t i, float dt) {
        if (el->records[i].dead) return;
        ActionPtr a = el->records[i].action;  // keeps the action alive through its call-backs
        if (el->records[i].queued) {
            el->records[i].queued = false;
            a->startWithTarget(el->target);
            // The start hook may have stopped the action, paused or dropped the node.
            if (el->dead || el->paused || el->records[i].dead) return;
        }
        Record& r = el->records[i];
        const bool fresh = r.fresh;
        r.fresh = false;
        a->step(fresh ? 0.f : dt);
        Record& after = el->records[i];  // the vector may have grown
        if (!after.dead && a->isDone()) {
            after.dead = true;
            a->stop();
        }
    }

    void stepElement(const ElementPtr& el, float dt, bool freshOnly) {
        if (el->dead || el->paused) return;
        // Holds the node through call-backs that remove it. A node that was not yet owned by
        // a shared pointer when its first action came gets its reference now.
        std::shared_ptr<Node> keep = el->weak.lock();
        if (!keep) {
            el->weak = el->target->weak_from_this();
            keep = el->weak.lock();
        }
        const size_t n = el->records.size();
        for (size_t i = 0; i < (freshOnly ? el->records.size() : n); ++i) {
            if (el->dead || el->paused) break;
            if (freshOnly && !el->records[i].fresh) continue;
            stepRecord(el, i, dt);
        }
    }

    void compact() {
        for (const ElementPtr& el : elements) {
            std::erase_if(el->records, [](const Record& r) { return r.dead; });
        }
        std::vector<ElementPtr> keep;
        keep.reserve(elements.size());
        for (ElementPtr& el : elements) {
            if (!el->dead && !el->records.empty()) {
                keep.push_back(std::move(el));
            } else if (!el->dead) {
                byTarget.erase(el->target);
            }
        }
        elements.swap(keep);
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
        auto e = std::make_shared<Element>();
        e->target = target;
        e->weak = target->weak_from_this();
        e->paused = paused;
        impl_->byTarget.emplace(target, e);
        impl_->elements.push_back(e);
        el = e.get();
    }
    const bool queue = paused;
    el->records.push_back({action, true, false, queue});
    if (impl_->updating) impl_->addedWhileUpdating = true;
    if (!queue) action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* el = impl_->find(action->getTarget());
    if (!el) {
        // A queued action has no target yet: look for its record.
        for (const ElementPtr& e : impl_->elements) {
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
        ActionPtr keep = r.action;
        if (keep->isStarted()) keep->stop();
        break;
    }
    if ((el = impl_->find(target))) impl_->sweep(el);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* el = impl_->find(target);
    if (!el) return;
    // Mark first, then run the stop hooks: a hook may start new actions on the same node.
    std::vector<ActionPtr> stopping;
    for (Record& r : el->records) {
        if (r.dead) continue;
        r.dead = true;
        stopping.push_back(r.action);
    }
    for (const ActionPtr& a : stopping) {
        if (a->isStarted()) a->stop();
    }
    if ((el = impl_->find(target))) impl_->sweep(el);
}

void ActionManager::forgetTarget(Node* target) {
    auto it = impl_->byTarget.find(target);
    if (it == impl_->byTarget.end()) return;
    ElementPtr el = it->second;
    impl_->byTarget.erase(it);
    el->dead = true;
    // Released outside our structures: dropping an action may destroy nodes that come back here.
    std::vector<Record> dropped;
    dropped.swap(el->records);
    if (!impl_->updating) {
        std::erase_if(impl_->elements, [&](const ElementPtr& e) { return e == el; });
    }
    dropped.clear();
}

void ActionManager::removeAll() {
    std::vector<ElementPtr> dropped;
    dropped.swap(impl_->elements);
    impl_->byTarget.clear();
    for (const ElementPtr& el : dropped) el->dead = true;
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

void ActionManager::pauseTarget(Node* target) {
    if (Element* el = impl_->find(target)) el->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* el = impl_->find(target)) el->paused = false;
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    if (m.updating) return;
    m.updating = true;
    m.addedWhileUpdating = false;
    const size_t n = m.elements.size();
    for (size_t i = 0; i < n; ++i) {
        ElementPtr el = m.elements[i];
        m.stepElement(el, dt, false);
    }
    // Actions started by call-backs during this update take their t = 0 step now.
    for (int round = 0; m.addedWhileUpdating && round < kMaxFreshRounds; ++round) {
        m.addedWhileUpdating = false;
        for (size_t i = 0; i < m.elements.size(); ++i) {
            ElementPtr el = m.elements[i];
            m.stepElement(el, dt, true);
        }
    }
    m.updating = false;
    m.compact();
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
