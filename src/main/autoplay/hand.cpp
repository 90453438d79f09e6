// The hand: input into the engine's queue in window pixels (the game converts them back, as on
// a device), frames through the runner, and a look cached per frame.
#include "main/autoplay/hand.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/input/input_dispatcher.h"

namespace glimmora::autoplay {

const Seen& need(const SceneView& view, std::string_view picture) {
    if (const Seen* s = view.find(picture)) return *s;
    throw Stuck("no " + std::string(picture) + " to be seen");
}

Hand::Hand(eng::Engine& engine, FrameRunner runFrame, PlayStyle style)
    : engine_(engine), runFrame_(std::move(runFrame)), style_(style) {}

void Hand::think() {
    if (style_.think > 0) wait(style_.think);
}

void Hand::touch(eng::TouchPhase phase, eng::Vec2 p) {
    engine_.input().queueTouch(phase, 0, engine_.director().convertToUI(p));
}

void Hand::frame() {
    if (!runFrame_()) throw Stopped{};
}

void Hand::down(eng::Vec2 p) {
    touch(eng::TouchPhase::Began, p);
    frame();
}

void Hand::move(eng::Vec2 p) {
    ++movesSent_;
    touch(eng::TouchPhase::Moved, p);
    frame();
}

void Hand::up(eng::Vec2 p) {
    touch(eng::TouchPhase::Ended, p);
    frame();
}

void Hand::tap(eng::Vec2 p) {
    down(p);
    up(p);
}

void Hand::drag(eng::Vec2 from, eng::Vec2 to, double seconds) {
    down(from);
    const int moves = std::max(1, static_cast<int>(std::lround(seconds * 60)));
    for (int i = 1; i <= moves; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        move(i == moves ? to
                        : eng::Vec2{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    up(to);
}

void Hand::back() {
    engine_.input().queueBack();
    frame();
}

void Hand::tilt(double x) {
    ++tiltsSent_;
    eng::Acceleration a;
    a.x = x;
    a.z = -0.9;
    a.timestamp = now();
    engine_.input().queueAcceleration(a);
    frames(2);
}

void Hand::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void Hand::wait(double seconds) {
    frames(static_cast<int>(std::lround(seconds * 60)));
}

bool Hand::waitFor(const std::function<bool(const SceneView&)>& seen, double seconds, int every) {
    const double until = now() + seconds;
    while (true) {
        if (seen(look())) return true;
        if (now() >= until) return false;
        frames(every);
    }
}

const SceneView& Hand::look() {
    const uint64_t frame = engine_.director().getTotalFrames();
    if (frame != lookedAt_) {
        view_.look(engine_.director());
        lookedAt_ = frame;
    }
    return view_;
}

double Hand::now() const {
    return engine_.director().getTotalTime();
}

}  // namespace glimmora::autoplay

namespace glimmora::autoplay {

eng::Vec2 settled(Hand& hand, std::string_view picture, double seconds, const char* what) {
    float width = -1;
    eng::Vec2 at{};
    const bool ok = hand.waitFor(
        [&](const SceneView& v) {
            const Seen* s = v.find(picture);
            const float w = s ? s->box().size.width : -1;
            const bool still = s && w > 0 && w == width;
            width = w;
            if (s) at = s->middle();
            return still;
        },
        seconds, 2);
    if (!ok) throw Stuck(std::string("waited in vain for ") + what);
    return at;
}

}  // namespace glimmora::autoplay
