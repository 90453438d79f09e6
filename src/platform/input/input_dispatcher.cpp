// Input dispatch. Events queue up between frames; each frame hands them out in arrival order.
// Handlers may remove layers or change scenes, so every pass walks a snapshot of weak
// references and re-checks that a receiver is still alive, on stage and switched on.
#include "platform/input/input_dispatcher.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/core/menu.h"
#include "platform/engine.h"

namespace eng {

namespace {

// One record serves all three kinds. Touches use phase, id and window, accelerations use accel,
// and a back press needs nothing but its kind.
struct Event {
    enum class Kind { Touch, Back, Accel } kind;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    Vec2 window;
    Acceleration accel;
};

// The bare pointer serves as identity for comparisons. It may be followed only after weak has been
// locked, since the layer can die while it is still listed.
struct Entry {
    Layer* layer;
    std::weak_ptr<Node> weak;
};

// A layer is listed once however often it is added, otherwise it would receive each event twice.
// It must already be owned by a shared_ptr, or weak stays empty and dispatch skips it.
void addEntry(std::vector<Entry>& list, Layer* l) {
    if (!l) return;
    for (const Entry& e : list) {
        if (e.layer == l) return;
    }
    list.push_back({l, l->weak_from_this()});
}

void removeEntry(std::vector<Entry>& list, Layer* l) {
    std::erase_if(list, [l](const Entry& e) { return e.layer == l; });
}

bool contains(const std::vector<Entry>& list, const Layer* l) {
    return std::any_of(list.begin(), list.end(), [l](const Entry& e) { return e.layer == l; });
}

// Menus in reverse drawing order: the one drawn last (on top) first.
void collectMenusTopFirst(Node& n, std::vector<std::shared_ptr<Node>>& out) {
    if (!n.isVisible()) return;
    const std::vector<NodePtr>& kids = n.getChildren();
    size_t firstNonNegative = 0;
    while (firstNonNegative < kids.size() && kids[firstNonNegative]->getZOrder() < 0) {
        ++firstNonNegative;
    }
    for (size_t i = kids.size(); i-- > firstNonNegative;) collectMenusTopFirst(*kids[i], out);
    if (nodeCast<Menu>(&n)) {
        if (std::shared_ptr<Node> self = n.weak_from_this().lock()) out.push_back(std::move(self));
    }
    for (size_t i = firstNonNegative; i-- > 0;) collectMenusTopFirst(*kids[i], out);
}

auto withId(int id) {
    return [id](const Touch& t) { return t.getID() == id; };
}

bool holds(const std::vector<Touch>& touches, int id) {
    return std::any_of(touches.begin(), touches.end(), withId(id));
}

// The layers' touches of one frame, gathered so that each phase reaches them as one set.
struct TouchBatch {
    std::vector<Touch> began, ended, cancelled;
    // Every touch down at the frame's last move, in the order they began; empty: no move.
    std::vector<Touch> moved;
    bool has(int id) const { return holds(began, id) || holds(moved, id) || hasGone(id); }
    bool hasGone(int id) const { return holds(ended, id) || holds(cancelled, id); }
    bool empty() const {
        return began.empty() && moved.empty() && ended.empty() && cancelled.empty();
    }
};

TouchSet setOf(const std::vector<Touch>& touches) {
    TouchSet set;
    for (const Touch& t : touches) set.push_back(&t);
    return set;
}

}  // namespace

struct InputDispatcher::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;
    mutable std::mutex queueMutex;  // platform threads may queue while the frame runs
    std::vector<Event> queue;
    std::vector<Entry> touch, keypad, accel;
    std::vector<Menu*> menus;
    std::map<int, std::weak_ptr<Node>> claims;  // touch id -> menu that swallowed it
    // The touches down that no menu holds, in the order they began, at their latest place.
    std::vector<Touch> down;
    TouchBatch batch;

    void gatherTouch(const Event& ev);
    void flushTouches();
    void toLayers(TouchPhase phase, const TouchSet& set);
    bool claimByMenu(const Touch& t);
    std::vector<Touch>::iterator findDown(int id) {
        return std::find_if(down.begin(), down.end(), withId(id));
    }
};

// Offers a new touch to the menus from the top down until one accepts it, and records that menu as
// the owner of the touch id. Returning false lets the touch go on to the layers.
bool InputDispatcher::Impl::claimByMenu(const Touch& t) {
    if (menus.empty()) return false;
    Scene* scene = engine.director().getRunningScene();
    if (!scene) return false;
    std::vector<std::shared_ptr<Node>> found;
    collectMenusTopFirst(*scene, found);
    for (const std::shared_ptr<Node>& n : found) {
        auto* m = static_cast<Menu*>(n.get());
        // A menu must be found in the running scene's tree, be running and be registered. The
        // pointers in menus are only compared here, while calls go through the shared pointers in
        // found, which keep each menu alive during its handler.
        if (!m->isRunning() || std::find(menus.begin(), menus.end(), m) == menus.end()) continue;
        if (m->touchBegan(t.getLocation())) {
            claims[t.getID()] = n;
            return true;
        }
    }
    return false;
}

void InputDispatcher::Impl::toLayers(TouchPhase phase, const TouchSet& set) {
    if (set.empty()) return;
    const std::vector<Entry> snapshot = touch;
    for (const Entry& e : snapshot) {
        std::shared_ptr<Node> keep = e.weak.lock();
        if (!keep || !contains(touch, e.layer)) continue;
        Layer* l = e.layer;
        if (!l->isRunning() || !l->isTouchEnabled()) continue;
        switch (phase) {
            case TouchPhase::Began:
                l->ccTouchesBegan(set);
                break;
            case TouchPhase::Moved:
                l->ccTouchesMoved(set);
                break;
            case TouchPhase::Ended:
                l->ccTouchesEnded(set);
                break;
            case TouchPhase::Cancelled:
                l->ccTouchesCancelled(set);
                break;
        }
    }
}

void InputDispatcher::Impl::flushTouches() {
    if (batch.empty()) return;
    // Taken out first: handlers may queue input or change the scene.
    const TouchBatch b = std::move(batch);
    batch = {};
    toLayers(TouchPhase::Began, setOf(b.began));
    toLayers(TouchPhase::Moved, setOf(b.moved));
    toLayers(TouchPhase::Ended, setOf(b.ended));
    toLayers(TouchPhase::Cancelled, setOf(b.cancelled));
}

void InputDispatcher::Impl::gatherTouch(const Event& ev) {
    const Touch t(ev.id, ev.window, engine.director().convertToGL(ev.window));
    auto claim = claims.find(ev.id);
    if (ev.phase == TouchPhase::Began) {
        // The same finger again within the frame (it lifted and came down): what it did
        // before goes out first.
        if (batch.has(ev.id)) flushTouches();
        if (claim != claims.end()) {
            // A new touch with the id of one that never ended: drop the stale claim.
            std::shared_ptr<Node> old = claim->second.lock();
            claims.erase(claim);
            if (old) static_cast<Menu*>(old.get())->touchCancelled();
        }
        // So is one that never ended on the layers' side.
        if (auto it = findDown(ev.id); it != down.end()) down.erase(it);
        if (claimByMenu(t)) return;
        down.push_back(t);
        batch.began.push_back(t);
        return;
    }
    if (claim != claims.end()) {
        // Swallowed: the rest of a claimed touch goes to its menu only, or nowhere.
        std::shared_ptr<Node> owner = claim->second.lock();
        if (ev.phase != TouchPhase::Moved) claims.erase(claim);
        auto* m = static_cast<Menu*>(owner.get());
        if (!m || !m->isRunning()) return;
        if (ev.phase == TouchPhase::Moved)
            m->touchMoved(t.getLocation());
        else if (ev.phase == TouchPhase::Ended)
            m->touchEnded(t.getLocation());
        else
            m->touchCancelled();
        return;
    }
    auto it = findDown(ev.id);
    if (ev.phase == TouchPhase::Moved) {
        if (it != down.end())
            *it = t;
        else
            down.push_back(t);  // under way since before the layers could hear it begin
        // As a phone reports a move: every finger that is down, the first finger first.
        batch.moved = down;
        return;
    }
    if (batch.hasGone(ev.id)) flushTouches();
    if (it != down.end()) down.erase(it);
    (ev.phase == TouchPhase::Ended ? batch.ended : batch.cancelled).push_back(t);
}

InputDispatcher::InputDispatcher(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

InputDispatcher::~InputDispatcher() = default;

// The position stays in window pixels until dispatch, so it is converted with the frame size in
// force at that time.
void InputDispatcher::queueTouch(TouchPhase phase, int id, Vec2 window) {
    std::lock_guard lock(impl_->queueMutex);
    impl_->queue.push_back({Event::Kind::Touch, phase, id, window, {}});
}

void InputDispatcher::queueBack() {
    std::lock_guard lock(impl_->queueMutex);
    impl_->queue.push_back({Event::Kind::Back, TouchPhase::Began, 0, {}, {}});
}

void InputDispatcher::queueAcceleration(const Acceleration& a) {
    std::lock_guard lock(impl_->queueMutex);
    impl_->queue.push_back({Event::Kind::Accel, TouchPhase::Began, 0, {}, a});
}

size_t InputDispatcher::queuedCount() const {
    std::lock_guard lock(impl_->queueMutex);
    return impl_->queue.size();
}

void InputDispatcher::dispatchQueued() {
    Impl& m = *impl_;
    std::vector<Event> events;
    {
        std::lock_guard lock(m.queueMutex);
        events.swap(m.queue);
    }
    if (m.engine.director().isInTransition()) {
        // Nothing reaches the game while a transition runs; held touches end here too.
        m.claims.clear();
        m.down.clear();
        return;
    }
    for (const Event& ev : events) {
        if (ev.kind == Event::Kind::Touch) {
            m.gatherTouch(ev);
            continue;
        }
        // Touches that came before the key or the tilt go out before it.
        m.flushTouches();
        if (ev.kind == Event::Kind::Back) {
            const std::vector<Entry> snapshot = m.keypad;
            for (const Entry& e : snapshot) {
                std::shared_ptr<Node> keep = e.weak.lock();
                if (!keep || !contains(m.keypad, e.layer)) continue;
                if (e.layer->isRunning() && e.layer->isKeypadEnabled()) e.layer->keyBackClicked();
            }
        } else {
            const std::vector<Entry> snapshot = m.accel;
            for (const Entry& e : snapshot) {
                std::shared_ptr<Node> keep = e.weak.lock();
                if (!keep || !contains(m.accel, e.layer)) continue;
                if (e.layer->isRunning() && e.layer->isAccelerometerEnabled()) {
                    e.layer->didAccelerate(ev.accel);
                }
            }
        }
    }
    m.flushTouches();
}

void InputDispatcher::addTouchLayer(Layer* l) {
    addEntry(impl_->touch, l);
}
void InputDispatcher::removeTouchLayer(Layer* l) {
    removeEntry(impl_->touch, l);
}
void InputDispatcher::addKeypadLayer(Layer* l) {
    addEntry(impl_->keypad, l);
}
void InputDispatcher::removeKeypadLayer(Layer* l) {
    removeEntry(impl_->keypad, l);
}
void InputDispatcher::addAccelLayer(Layer* l) {
    addEntry(impl_->accel, l);
}
void InputDispatcher::removeAccelLayer(Layer* l) {
    removeEntry(impl_->accel, l);
}

void InputDispatcher::addMenu(Menu* m) {
    if (m && std::find(impl_->menus.begin(), impl_->menus.end(), m) == impl_->menus.end()) {
        impl_->menus.push_back(m);
    }
}

// Stops the menu from taking new touches. A claim it already holds stays in place, so the rest of
// that touch still reaches it while it is running.
void InputDispatcher::removeMenu(Menu* m) {
    std::erase(impl_->menus, m);
}

}  // namespace eng
