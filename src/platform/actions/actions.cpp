// The stock interval actions: moves, jumps, scales, rotations, fades, delays, progress and
// frame animation. Each reads the node's current values when it starts.
#include "platform/actions/actions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/node.h"
#include "platform/core/progress_timer.h"
#include "platform/core/sprite.h"

namespace eng {

namespace {

// Turns a time fraction into values written to a node. In general, create stores the duration and
// the wanted change, startWithTarget reads the node's present values as the starting point, and
// update(t) computes the value for t and writes it. Starting must therefore come before updating,
// and starting again re-reads the node. clone and reverse go through create with the stored
// parameters only, so a new action carries no start values from the old one.
template <class T>
std::shared_ptr<T> withDuration(float d) {
    auto a = std::make_shared<T>();
    a->initWithDuration(d);
    return a;
}

// Eased time may run past 1 (an ease-back-out overshoots) and is taken as it comes; at exactly
// 1 the end value is returned as given, since a + (b - a) need not round back to b.
float lerp(float a, float b, float t) {
    return t == 1.f ? b : a + (b - a) * t;
}

// Goes axis by axis through the scalar version, so at t 1 both coordinates are exactly the end's.
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

}  // namespace

// ---- MoveTo / MoveBy ----

std::shared_ptr<MoveTo> MoveTo::create(float d, Vec2 to) {
    auto a = withDuration<MoveTo>(d);
    a->end_ = to;
    return a;
}
ActionPtr MoveTo::clone() const {
    return create(duration_, end_);
}
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
// Writes an absolute position, so anything else that moved the node since the last step is
// overwritten.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

std::shared_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    auto a = withDuration<MoveBy>(d);
    a->delta_ = delta;
    return a;
}
ActionPtr MoveBy::clone() const {
    return create(duration_, delta_);
}
// The reversed move starts from wherever the node stands by then; it leads back to the old place
// only if nothing else moved the node.
ActionPtr MoveBy::reverse() const {
    return create(duration_, delta_ * -1.f);
}
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
// Computed from the start and not from the previous step, so rounding errors don't pile up over
// the frames.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// ---- JumpBy ----

std::shared_ptr<JumpBy> JumpBy::create(float d, Vec2 delta, float height, int jumps) {
    auto a = withDuration<JumpBy>(d);
    a->delta_ = delta;
    a->height_ = height;
    // At least one jump: with 0 the fraction in update would stay 0 and the node would slide flat.
    a->jumps_ = std::max(1, jumps);
    return a;
}
ActionPtr JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}
ActionPtr JumpBy::reverse() const {
    // Only the way is turned round; the height keeps its sign, so the hops still go up.
    return create(duration_, delta_ * -1.f, height_, jumps_);
}
void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // Each jump is a parabola of the given height; the base line moves linearly.
    const float frac = t >= 1.f ? 0.f : std::fmod(t * float(jumps_), 1.f);
    // Zero at both ends of a jump and height_ in its middle: with height 40 and 2 jumps, t 0.25
    // gives frac 0.5 and hop 40, t 0.5 gives frac 0 and hop 0.
    const float hop = height_ * 4.f * frac * (1.f - frac);
    target_->setPosition(start_.x + delta_.x * t, start_.y + delta_.y * t + hop);
}

// ---- ScaleTo / ScaleBy ----

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float s) {
    return create(d, s, s);
}
std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    auto a = withDuration<ScaleTo>(d);
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}
ActionPtr ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

std::shared_ptr<ScaleBy> ScaleBy::create(float d, float s) {
    return create(d, s, s);
}
std::shared_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    auto a = withDuration<ScaleBy>(d);
    a->byX_ = sx;
    a->byY_ = sy;
    return a;
}
ActionPtr ScaleBy::clone() const {
    // Passes the factors, not endX_ and endY_, which are results of one particular start.
    return create(duration_, byX_, byY_);
}
ActionPtr ScaleBy::reverse() const {
    // Scaling by 2 reverses to 0.5. A factor of 0 has no inverse, so 0 stands in and avoids the
    // division.
    return create(duration_, byX_ != 0.f ? 1.f / byX_ : 0.f, byY_ != 0.f ? 1.f / byY_ : 0.f);
}
// The base start must run first, as it fills startX_ and startY_. From scale 1.5 a factor of 2
// gives the end 3, and the inherited update then moves between the two.
void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// ---- RotateTo / RotateBy ----

std::shared_ptr<RotateTo> RotateTo::create(float d, float degrees) {
    auto a = withDuration<RotateTo>(d);
    a->to_ = degrees;
    return a;
}
ActionPtr RotateTo::clone() const {
    return create(duration_, to_);
}
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
    // The short way: the difference folded into [-180, 180].
    float diff = std::fmod(to_ - start_, 360.f);
    // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10 the
    // difference is -340, which becomes 20: the node turns on through 360 instead of going back.
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    diff_ = diff;
}
void RotateTo::update(float t) {
    // The end is set as given: in the 350 to 10 case start_ + diff_ would leave the node at 370.
    if (target_) target_->setRotation(t == 1.f ? to_ : start_ + diff_ * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float d, float degrees) {
    auto a = withDuration<RotateBy>(d);
    a->by_ = degrees;
    return a;
}
ActionPtr RotateBy::clone() const {
    return create(duration_, by_);
}
ActionPtr RotateBy::reverse() const {
    return create(duration_, -by_);
}
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
}
// The angle isn't folded, so 720 makes two full turns.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + by_ * t);
}

// ---- fades ----

std::shared_ptr<FadeTo> FadeTo::create(float d, uint8_t opacity) {
    auto a = withDuration<FadeTo>(d);
    a->to_ = opacity;
    return a;
}
ActionPtr FadeTo::clone() const {
    return create(duration_, to_);
}
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    // Overshooting eased time can leave the byte range, and converting such a float to uint8_t is
    // undefined; hence the clamp comes before the cast.
    const float v = std::clamp(lerp(float(from_), float(to_), t), 0.f, 255.f);
    target_->setOpacity(uint8_t(std::lround(v)));
}

// Only the end is fixed. The fade begins at the node's present opacity, so a node already at 255
// shows no change.
std::shared_ptr<FadeIn> FadeIn::create(float d) {
    auto a = withDuration<FadeIn>(d);
    a->to_ = 255;
    return a;
}
ActionPtr FadeIn::clone() const {
    // Has its own clone because the one from FadeTo would return a plain FadeTo, which lacks this
    // reverse.
    return create(duration_);
}
ActionPtr FadeIn::reverse() const {
    // Fades to 0, not to the opacity the node had before the fade in.
    return FadeOut::create(duration_);
}

std::shared_ptr<FadeOut> FadeOut::create(float d) {
    auto a = withDuration<FadeOut>(d);
    a->to_ = 0;
    return a;
}
ActionPtr FadeOut::clone() const {
    return create(duration_);
}
ActionPtr FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// ---- DelayTime ----

std::shared_ptr<DelayTime> DelayTime::create(float d) {
    return withDuration<DelayTime>(d);
}
ActionPtr DelayTime::clone() const {
    return create(duration_);
}
ActionPtr DelayTime::reverse() const {
    return create(duration_);
}

// ---- ProgressFromTo ----

std::shared_ptr<ProgressFromTo> ProgressFromTo::create(float d, float from, float to) {
    auto a = withDuration<ProgressFromTo>(d);
    a->from_ = from;
    a->to_ = to;
    return a;
}
ActionPtr ProgressFromTo::clone() const {
    return create(duration_, from_, to_);
}
ActionPtr ProgressFromTo::reverse() const {
    return create(duration_, to_, from_);
}
// Both ends are given, so no start value is read from the node, and the timer jumps to from_ at t
// 0. A target that isn't a ProgressTimer is left alone.
void ProgressFromTo::update(float t) {
    if (auto* p = nodeCast<ProgressTimer>(target_)) p->setPercentage(lerp(from_, to_, t));
}

// ---- Animate ----

std::shared_ptr<Animate> Animate::create(const std::vector<std::string>& files, float delay,
                                         bool restoreOriginal) {
    // Four files at 0.1 make 0.4 seconds; an empty list makes a duration of 0.
    auto a = withDuration<Animate>(float(files.size()) * delay);
    a->files_ = files;
    a->delay_ = delay;
    a->restore_ = restoreOriginal;
    return a;
}
ActionPtr Animate::clone() const {
    return create(files_, delay_, restore_);
}
void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    auto* s = nodeCast<Sprite>(t);
    // Stays empty for a target that isn't a sprite, which makes stop skip the restoring.
    original_ = s ? s->textureName() : std::string();
    // Matches no frame, so the first update after each start sets its image, even if the last run
    // ended on the same one.
    lastFrame_ = -1;
}
void Animate::update(float t) {
    auto* s = nodeCast<Sprite>(target_);
    if (!s || files_.empty()) return;
    // Frame k shows from k * delay; the small bias keeps exact boundaries on the later frame.
    const int n = int(files_.size());
    // With 4 files, t 0.25 gives 1.0001 and so frame 1. At t 1 the result would be 4, one past the
    // end, and is clamped to 3.
    const int frame = std::clamp(int(std::floor(t * float(n) + 1e-4f)), 0, n - 1);
    // Many steps can fall within one frame; the image is set only when the frame changes.
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    s->setTexture(files_[size_t(frame)]);
}
void Animate::stop() {
    // Runs on each stop, so an animation cut short gets its original image back too.
    if (restore_ && !original_.empty()) {
        if (auto* s = nodeCast<Sprite>(target_)) s->setTexture(original_);
    }
    ActionInterval::stop();
}

}  // namespace eng
