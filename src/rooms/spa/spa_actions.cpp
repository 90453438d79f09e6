// Action chains shared by the spa room's steps.
#include "rooms/spa/spa_actions.h"

#include "app/scaling.h"
#include "platform/actions/actions.h"

namespace glimmora::spa {

using namespace eng;

// Builds endless chains by wrapping one round of steps in RepeatForever, so they run until the
// node's actions are stopped. Layout scales are read once, while a chain is built, so a running
// chain keeps the values it started with.
ActionPtr pulseForever(float up, float down) {
    const Scales k = scales();
    return RepeatForever::create(Sequence::create(ScaleTo::create(0.3f, up * k.sx, up * k.sy),
                                                  ScaleTo::create(0.2f, down * k.sx, down * k.sy)));
}

ActionPtr fadeLoop() {
    return RepeatForever::create(Sequence::create(FadeIn::create(0.7f), FadeOut::create(0.5f)));
}

ActionPtr demoHandLoop(Vec2 to, Vec2 back, bool scaleFirst) {
    std::vector<FiniteTimeActionPtr> steps;
    if (scaleFirst) steps.push_back(ScaleTo::create(0.f, scales().s));
    // The turn back and the jump to `back` come after Hide, so only the slide is seen. The first
    // round slides from wherever the node stands; a round lasts 1.8 s.
    for (FiniteTimeActionPtr a : std::initializer_list<FiniteTimeActionPtr>{
             Show::create(), RotateTo::create(0.2f, -30.f),
             MoveTo::create(1.f, designPos(to.x, to.y)), DelayTime::create(0.3f), Hide::create(),
             RotateTo::create(0.f, 0.f), MoveTo::create(0.f, designPos(back.x, back.y)),
             DelayTime::create(0.3f)})
        steps.push_back(a);
    return RepeatForever::create(Sequence::create(steps));
}

}  // namespace glimmora::spa
