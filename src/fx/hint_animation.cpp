// HintAnimation: the hand's loop is two action chains on the hand, one for visibility and one
// for the slide, both waiting the same delay.
#include "fx/hint_animation.h"

#include <limits>

#include "app/scaling.h"
#include "app/scene_layer.h"
#include "platform/actions/actions.h"

namespace glimmora {

namespace {
// The hand image's fingertip sits this far left of the image's centre (design units).
constexpr float kHandOffsetX = 50.f;
constexpr eng::Vec2 kParkedAtStart{1000000.f, 1000000.f};
constexpr eng::Vec2 kParkedWhenHidden{10000.f, 100000.f};
constexpr float kPauseBetweenSlides = 0.2f;  // seconds
}  // namespace

std::shared_ptr<HintAnimation> HintAnimation::create() {
    return createLayer<HintAnimation>();
}

bool HintAnimation::init() {
    if (!eng::Layer::init()) return false;
    // Touch is on although the hint ignores touches: the layer design keeps it that way.
    setTouchEnabled(true);
    hand_ = eng::Sprite::create("Indication_Hand.png");
    hand_->setScale(scales().s);
    hand_->setPosition(kParkedAtStart);
    addChild(hand_, 0);
    hand_->setOpacity(0);
    return true;
}

void HintAnimation::OneWayHintAnimation(float delay, float fromX, float fromY, float toX, float toY,
                                        unsigned repeats, int moveSeconds) {
    using namespace eng;
    const float sx = scales().sx;
    const Vec2 from{fromX + kHandOffsetX * sx, fromY};
    const Vec2 to{toX + kHandOffsetX * sx, toY};

    hand_->stopAllActions();
    hand_->setRotation(0.f);
    hand_->setPosition(from);

    hand_->runAction(Sequence::create(DelayTime::create(delay), Show::create()));

    auto slide = Sequence::create(MoveTo::create(static_cast<float>(moveSeconds), to),
                                  Hide::create(), Place::create(from),
                                  DelayTime::create(kPauseBetweenSlides), Show::create());
    if (repeats == std::numeric_limits<unsigned>::max()) {
        // "-1 times" loops until HideHint; a forever-repeat avoids a four-billion-run repeat
        // whose progress fraction would lose precision.
        hand_->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0.f),
                                          CallFunc::create([hand = hand_.get(), slide] {
                                              hand->runAction(RepeatForever::create(slide));
                                          })));
        return;
    }
    hand_->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0.f),
                                      Repeat::create(slide, repeats)));
}

void HintAnimation::HideHint() {
    hand_->stopAllActions();
    hand_->setPosition(kParkedWhenHidden);
    hand_->setOpacity(0);
}

}  // namespace glimmora
