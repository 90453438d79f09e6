// Scene-graph node: tree bookkeeping, transforms and the doors into the engine's action
// manager and scheduler. Timers and actions are keyed by the node's address and removed
// when the node goes, so neither can outlive it.
#include "platform/core/node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "platform/engine.h"

namespace eng {

namespace {

// Atomic, so nodes created on different threads still get distinct numbers. Relaxed order is
// enough because no other data is published through the counters.
std::atomic<uint64_t> g_nextId{1};
// One counter serves all parents; only the order among siblings matters, so gaps are harmless.
std::atomic<uint64_t> g_nextArrival{1};

}  // namespace

Node::Node() : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}

Node::~Node() {
    // At process end there may be no engine left: then there is nothing to detach from.
    if (Engine* e = Engine::currentOrNull()) {
        // Entries left behind would point at freed memory, and a new node allocated at the same
        // address would inherit them.
        e->scheduler().unscheduleAllForTarget(this);
        e->actions().forgetTarget(this);
    }
    // Children with another owner outlive this node, so their raw parent_ pointer must be cleared.
    for (const NodePtr& c : children_) {
        if (c->parent_ == this) c->parent_ = nullptr;
    }
}

// ---- tree ----

void Node::addChild(const NodePtr& child) {
    if (child) insertChild(child, child->z_, child->tag_);
}

void Node::addChild(const NodePtr& child, int z) {
    if (child) insertChild(child, z, child->tag_);
}

void Node::addChild(const NodePtr& child, int z, int tag) {
    if (child) insertChild(child, z, tag);
}

void Node::insertChild(const NodePtr& child, int z, int tag) {
    if (!child) return;
    for (const Node* n = this; n; n = n->parent_) {
        if (n != child.get()) continue;
        // A node under itself is a cycle: it would own itself and never be released.
        if (Engine* e = Engine::currentOrNull())
            e->platform().log("addChild: a %s cannot be a child of itself or of a descendant",
                              child->className());
        return;
    }
    // Re-parenting moves the node; it keeps its actions and timers.
    if (child->parent_) child->removeFromParent(false);
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = g_nextArrival.fetch_add(1, std::memory_order_relaxed);
    children_.push_back(child);
    childrenDirty_ = true;
    if (running_) child->onEnter();
}

// The child exits and is cleaned up while still attached, so its handlers can still reach the
// parent. With cleanup false its timers and actions are kept, merely paused by onExit().
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    NodePtr keep = *it;  // the child may lose its last owner below
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    // Handlers may have changed the list: look again.
    it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    // A handler may already have given the child to another parent; that new link must survive.
    if (keep->parent_ == this) keep->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Handlers may add or remove children, which would invalidate iterators into children_, so the
    // loop walks a copy and skips those that have since left.
    std::vector<NodePtr> snapshot = children_;
    for (const NodePtr& c : snapshot) {
        if (c->parent_ != this) continue;
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        if (c->parent_ == this) c->parent_ = nullptr;
    }
    // Children added by the handlers above stay.
    std::erase_if(children_, [this](const NodePtr& c) { return c->parent_ != this; });
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Searches direct children only. If several share the tag, the one with the lowest z wins, then
// the earliest arrival.
Node* Node::getChildByTag(int tag) const {
    for (const NodePtr& c : getChildren()) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

void Node::sortChildren() const {
    // Arrival numbers are unique, so the order is total and the unstable std::sort gives a fixed
    // result. Children as (z, arrival) of (1, 5), (0, 9), (0, 7) become (0, 7), (0, 9), (1, 5).
    std::sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
    // Sorting waits until someone reads the list, so a run of additions costs one sort. The
    // returned reference is to the live vector: copy it before running code that may change the
    // tree, as onEnter() does.
    if (childrenDirty_) sortChildren();
    return children_;
}

void Node::setZOrder(int z) {
    z_ = z;
    // Even an unchanged z gets a fresh arrival number, which moves the node behind its equals in
    // the order: of A (3) and B (4), both at z 0, A->setZOrder(0) puts A after B.
    arrival_ = g_nextArrival.fetch_add(1, std::memory_order_relaxed);
    if (parent_) parent_->childrenDirty_ = true;
}

// ---- transform ----

AffineTransform Node::nodeToParentTransform() const {
    float a = scaleX_, b = 0.f, c = 0.f, d = scaleY_;
    if (rotation_ != 0.f) {
        // Clockwise on screen with y up: (x, y) -> (x cos + y sin, -x sin + y cos).
        const double rad = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
        const float cs = static_cast<float>(std::cos(rad));
        const float sn = static_cast<float>(std::sin(rad));
        // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so (1, 0) goes to (0,
        // -1): right turns to down.
        a = cs * scaleX_;
        b = -sn * scaleX_;
        c = sn * scaleY_;
        d = cs * scaleY_;
    }
    const Vec2 ap = getAnchorPointInPoints();
    // Where the anchor lands in the parent.
    const Vec2 pivot = ignoreAnchorForPosition_ ? position_ + ap : position_;
    // The translation makes the anchor land on the pivot. With anchor (50, 20), position (200,
    // 100) and scale 2, it is (200 - 100, 100 - 40) = (100, 60). If the anchor is ignored for
    // position, the pivot is (250, 120) and the translation (150, 80).
    return {a, b, c, d, pivot.x - (a * ap.x + c * ap.y), pivot.y - (b * ap.x + d * ap.y)};
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Climbs to the root, putting each ancestor's transform outside what is gathered so far.
    // Nothing is cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(
        Rect(0.f, 0.f, contentSize_.width, contentSize_.height));
}

bool Node::isShown() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// ---- stage ----

void Node::onEnter() {
    // A node the game paused stays paused on stage (isHeld).
    running_ = true;
    std::vector<NodePtr> snapshot = getChildren();
    for (const NodePtr& c : snapshot) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
}

void Node::onExit() {
    std::vector<NodePtr> snapshot = getChildren();
    for (const NodePtr& c : snapshot) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
    running_ = false;
}

void Node::draw(Renderer&, const AffineTransform&) {}

// Drops the actions and timers of the whole subtree but leaves the tree itself intact.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<NodePtr> snapshot = children_;
    for (const NodePtr& c : snapshot) c->cleanup();
}

// ---- actions ----

Action* Node::runAction(const ActionPtr& action) {
    Engine* e = Engine::currentOrNull();
    if (!e || !action) return nullptr;
    e->actions().addAction(action, this, isHeld());
    return action.get();
}

void Node::stopAllActions() {
    if (Engine* e = Engine::currentOrNull()) e->actions().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (Engine* e = Engine::currentOrNull()) e->actions().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Engine* e = Engine::currentOrNull()) e->actions().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Engine* e = Engine::currentOrNull();
    return e ? e->actions().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Engine* e = Engine::currentOrNull();
    return e ? e->actions().numberOfRunningActionsInTarget(this) : 0;
}

// ---- scheduler ----

void Node::schedule(const std::string& key, TimerCallback fn, float interval, unsigned repeat,
                    float delay) {
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    e->scheduler().schedule(this, key, std::move(fn), interval, repeat, delay, isHeld());
}

void Node::scheduleOnce(const std::string& key, TimerCallback fn, float delay) {
    schedule(key, std::move(fn), 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    if (Engine* e = Engine::currentOrNull()) e->scheduler().unschedule(this, key);
}

void Node::unscheduleAllSelectors() {
    if (Engine* e = Engine::currentOrNull()) e->scheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    Engine* e = Engine::currentOrNull();
    return e && e->scheduler().isScheduled(this, key);
}

void Node::pauseSchedulerAndActions() {
    paused_ = true;
}

void Node::resumeSchedulerAndActions() {
    // Off stage it stays held until it enters.
    paused_ = false;
}

}  // namespace eng
