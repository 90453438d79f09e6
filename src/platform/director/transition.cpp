// Fade transition. It is itself the running scene while it lasts: it draws the outgoing
// scene darkening over the first half and the incoming one brightening over the second, and
// hands the stage to the incoming scene when its own timer ends.
#include "platform/director/transition.h"

#include <algorithm>

#include "platform/actions/actions.h"
#include "platform/engine.h"

namespace eng {

std::shared_ptr<TransitionFade> TransitionFade::create(float duration, const ScenePtr& scene,
                                                       Color3B color) {
    auto t = std::make_shared<TransitionFade>();
    t->duration_ = std::max(0.f, duration);
    t->in_ = scene;
    t->color_ = color;
    return t;
}

const char* TransitionFade::layerClassName() const {
    return in_ ? in_->layerClassName() : className();
}

float TransitionFade::progress() const {
    if (!clock_) return 0.f;
    if (duration_ <= 0.f) return 1.f;
    return std::clamp(float(clock_->getElapsed() / double(duration_)), 0.f, 1.f);
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    // The player still sees the outgoing scene for the first half, so it plays on (it takes no
    // input: the dispatcher holds it back while a transition runs); the incoming one runs from
    // the first frame of the fade.
    if (in_ && !in_->isRunning()) in_->onEnter();
    if (!clock_) {
        clock_ = DelayTime::create(duration_);
        std::weak_ptr<Node> self = weak_from_this();
        runAction(Sequence::create(clock_, CallFunc::create([self] {
                                       auto me =
                                           std::static_pointer_cast<TransitionFade>(self.lock());
                                       if (!me || me->finished_) return;
                                       if (Engine* e = Engine::currentOrNull())
                                           e->director().finishTransition(me->in_);
                                   })));
    }
}

void TransitionFade::onExit() {
    Scene::onExit();
}

void TransitionFade::finish() {
    finished_ = true;
    // A fade into the scene that was already shown hands that same scene back: it stays on
    // stage, so its timers and actions must not be ended.
    ScenePtr out = std::move(out_);
    out_.reset();
    if (!out || out == in_) return;
    if (out->isRunning()) out->onExit();
    out->cleanup();
}

void TransitionFade::draw(Renderer& renderer, const AffineTransform&) {
    const float p = progress();
    Scene* shown = p < 0.5f ? out_.get() : in_.get();
    if (shown) visitTree(*shown, renderer);
    const float dark = p < 0.5f ? p * 2.f : (1.f - p) * 2.f;
    renderer.fillScreen(color_, uint8_t(std::clamp(dark, 0.f, 1.f) * 255.f + 0.5f));
}

}  // namespace eng
