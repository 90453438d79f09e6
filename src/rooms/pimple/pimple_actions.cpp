// Action chains shared by the pimple room's layout and its touch handling.
#include "rooms/pimple/pimple_actions.h"

#include "app/scaling.h"
#include "platform/actions/actions.h"
#include "platform/core/node.h"

namespace glimmora::pimple {

using namespace eng;

ActionPtr pulseForever(float seconds, float up, float down) {
    const float s = scales().s;
    return RepeatForever::create(
        Sequence::create(ScaleTo::create(seconds, up * s), ScaleTo::create(seconds, down * s)));
}

ActionPtr pulseForeverAfter(float delay, float seconds, float up, float down) {
    // A pulse never ends, so it cannot be a step of a sequence: the delay starts it instead.
    return Sequence::create(DelayTime::create(delay), CallFuncN::create([=](Node* node) {
                                node->runAction(pulseForever(seconds, up, down));
                            }));
}

}  // namespace glimmora::pimple
