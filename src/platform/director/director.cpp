// The director: the frame loop and the scene stack. Scene changes are queued and applied at
// the start of the next frame, so a handler never pulls its own scene out from under itself.
#include "platform/director/director.h"

#include "platform/director/transition.h"
#include "platform/engine.h"
#include "platform/services/free_memory.h"

namespace eng {

Director::Director(Engine& engine) : engine_(engine) {
    engine_.store().setFlushDeferred(animating_);
}

Director::~Director() {
    shutdown();
}

void Director::shutdown() {
    pending_.clear();
    ScenePtr running = running_;
    std::vector<ScenePtr> stack;
    stack.swap(stack_);
    running_.reset();
    if (running && running->isRunning()) running->onExit();
    if (auto* t = nodeCast<TransitionFade>(running.get())) {
        if (t->inScene() && t->inScene()->isRunning()) t->inScene()->onExit();
        if (t->inScene()) t->inScene()->cleanup();
        t->finish();
    }
    for (const ScenePtr& s : stack) s->cleanup();
}

// ---- view ----

void Director::setFrameSize(Size pixels) {
    frame_ = pixels;
    hasView_ = true;
}

void Director::setDesignResolutionSize(Size design) {
    design_ = design;
}

Size Director::currentDesignSize() {
    Engine* e = Engine::currentOrNull();
    return e ? e->director().getWinSize() : kDefaultDesignSize;
}

// Scales each axis on its own and flips y. With a 384 x 512 frame and a 768 x 1024 design, window
// (96, 128) gives x = 96 * 768 / 384 = 192 and y = (512 - 128) * 1024 / 512 = 768. An empty frame
// returns the input, which avoids dividing by zero.
Vec2 Director::convertToGL(Vec2 window) const {
    if (frame_.width <= 0.f || frame_.height <= 0.f) return window;
    return {window.x * design_.width / frame_.width,
            (frame_.height - window.y) * design_.height / frame_.height};
}

Vec2 Director::convertToUI(Vec2 world) const {
    if (design_.width <= 0.f || design_.height <= 0.f) return world;
    return {world.x * frame_.width / design_.width,
            frame_.height - world.y * frame_.height / design_.height};
}

void Director::resetDrawingState() {
    engine_.renderer().invalidate();
}

// ---- scenes ----

void Director::runWithScene(const ScenePtr& scene) {
    if (scene) pending_.push_back({PendingKind::Run, scene});
}

void Director::replaceScene(const ScenePtr& scene) {
    if (scene) pending_.push_back({PendingKind::Replace, scene});
}

void Director::replaceAllScenes(const ScenePtr& scene) {
    if (scene) pending_.push_back({PendingKind::ReplaceAll, scene});
}

void Director::pushScene(const ScenePtr& scene) {
    if (scene) pending_.push_back({PendingKind::Push, scene});
}

// The stack depth is checked when the pop is applied, since changes queued before it can still
// alter the depth.
void Director::popScene() {
    pending_.push_back({PendingKind::Pop, nullptr});
}

Scene* Director::getCurrentScene() const {
    if (auto* t = nodeCast<TransitionFade>(running_.get())) {
        if (!t->isFinished() && t->inScene()) return t->inScene().get();
    }
    return running_.get();
}

namespace {

// The scene a transition hands the stage to; any other scene stands for itself.
Scene* shownAfter(Scene* s) {
    auto* t = nodeCast<TransitionFade>(s);
    return t && t->inScene() ? t->inScene().get() : s;
}

}  // namespace

Scene* Director::getUpcomingScene() const {
    // The stack as the queued changes will leave it, applied the way apply() does.
    std::vector<Scene*> stack;
    for (const ScenePtr& s : stack_) stack.push_back(s.get());
    if (!stack.empty()) stack.back() = getCurrentScene();
    for (const Pending& p : pending_) {
        switch (p.kind) {
            case PendingKind::None:
                break;
            case PendingKind::ReplaceAll:
                stack.clear();
                [[fallthrough]];
            case PendingKind::Run:
            case PendingKind::Replace:
                if (stack.empty())
                    stack.push_back(shownAfter(p.scene.get()));
                else
                    stack.back() = shownAfter(p.scene.get());
                break;
            case PendingKind::Push:
                stack.push_back(shownAfter(p.scene.get()));
                break;
            case PendingKind::Pop:
                if (stack.size() >= 2) stack.pop_back();
                break;
        }
    }
    return stack.empty() ? nullptr : stack.back();
}

bool Director::isInTransition() const {
    auto* t = nodeCast<TransitionFade>(running_.get());
    return t && !t->isFinished();
}

void Director::applyPending() {
    // Changes requested while these are applied (from onEnter, say) wait for the next frame.
    std::vector<Pending> queue;
    queue.swap(pending_);
    for (const Pending& p : queue) apply(p);
}

void Director::apply(const Pending& p) {
    switch (p.kind) {
        case PendingKind::None:
            break;
        case PendingKind::Run:
        case PendingKind::Replace:
            replaceRunning(p.scene);
            break;
        case PendingKind::ReplaceAll:
            endTransitionNow();
            releaseSuspended(p.scene);
            replaceRunning(p.scene);
            break;
        case PendingKind::Push:
            endTransitionNow();
            if (running_) running_->onExit();
            stack_.push_back(p.scene);
            running_ = p.scene;
            running_->onEnter();
            break;
        case PendingKind::Pop: {
            endTransitionNow();
            if (stack_.size() < 2) {
                engine_.platform().log("popScene with no scene below the running one: ignored");
                break;
            }
            ScenePtr top = running_;
            stack_.pop_back();
            running_ = stack_.back();
            top->onExit();
            top->cleanup();
            trimAfterFrames_ = 2;
            // The scene below continues where it stopped.
            running_->onEnter();
            break;
        }
    }
}

void Director::replaceRunning(const ScenePtr& scene) {
    if (!scene || scene == running_) return;
    endTransitionNow();
    if (!running_) {
        stack_.push_back(scene);
        running_ = scene;
        running_->onEnter();
        return;
    }
    ScenePtr old = running_;
    stack_.back() = scene;
    running_ = scene;
    if (auto* t = nodeCast<TransitionFade>(scene.get())) {
        // The fade starts the new scene itself; the old one plays on until the fade ends and
        // is released then.
        t->setOutScene(old);
        scene->onEnter();
        return;
    }
    old->onExit();
    old->cleanup();
    trimAfterFrames_ = 2;
    scene->onEnter();
}

void Director::releaseSuspended(const ScenePtr& keep) {
    if (stack_.size() < 2) return;
    // Out of the stack first, so nothing the clean-up sets off can reach them through it.
    std::vector<ScenePtr> beneath(stack_.begin(), stack_.end() - 1);
    stack_.erase(stack_.begin(), stack_.end() - 1);
    const auto* fade = nodeCast<TransitionFade>(keep.get());
    for (const ScenePtr& s : beneath) {
        // A scene that is also on top, or is brought back there, stays whole.
        if (s == running_ || s == keep || (fade && s == fade->inScene())) continue;
        s->cleanup();
        trimAfterFrames_ = 2;
    }
}

void Director::endTransitionNow() {
    if (auto* t = nodeCast<TransitionFade>(running_.get())) {
        if (!t->isFinished()) finishTransition(t->inScene());
    }
}

void Director::finishTransition(const ScenePtr& incoming) {
    auto* t = nodeCast<TransitionFade>(running_.get());
    if (!t || t->isFinished()) return;
    ScenePtr transition = running_;  // alive until the end of this call
    ScenePtr in = incoming ? incoming : t->inScene();
    t->finish();
    transition->onExit();
    transition->cleanup();
    trimAfterFrames_ = 2;
    if (!in) {
        stack_.pop_back();
        running_ = stack_.empty() ? nullptr : stack_.back();
        return;
    }
    // Already on stage since the fade began: no second onEnter.
    stack_.back() = in;
    running_ = in;
    if (!running_->isRunning()) running_->onEnter();
}

// ---- frame loop ----

void Director::stopAnimation() {
    animating_ = false;
    engine_.store().setFlushDeferred(false);
}

void Director::startAnimation() {
    animating_ = true;
    engine_.store().setFlushDeferred(true);
}

bool Director::mainLoop() {
    if (!animating_) return false;
    const float dt = float(interval_);
    // What was saved between frames (the launch, a callback) goes out before this frame.
    engine_.store().flushPending();
    engine_.drainMainThreadQueue();
    applyPending();
    engine_.input().dispatchQueued();
    engine_.scheduler().update(dt);
    engine_.actions().update(dt);
    Renderer& r = engine_.renderer();
    r.beginFrame();
    if (running_) visitTree(*running_, r);
    r.endFrame();
    engine_.store().flushPending();
    // A scene let go of is freed by the end of the next frame (the action manager drops its
    // last hold on the nodes in its update); then its pages go back to the system.
    if (trimAfterFrames_ > 0 && --trimAfterFrames_ == 0) {
        engine_.textures().releaseUnusedPixels();
        returnFreeMemory();
    }
    ++frames_;
    time_ = timeBase_ + static_cast<double>(frames_ - frameBase_) * interval_;
    engine_.scheduler().setCurrentFrame(frames_);
    return true;
}

}  // namespace eng
