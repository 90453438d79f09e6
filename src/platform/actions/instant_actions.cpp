// Instant actions: they apply in full on their single step.
#include <functional>

#include "platform/actions/actions.h"
#include "platform/core/node.h"
#include "platform/core/sprite.h"

namespace eng {

// Applies a single change to the target in update and ignores the time fraction passed in. create
// stores the parameter, if there is one, and clone builds a fresh action from it. target_ has to
// be set before update for the node to change.
std::shared_ptr<Show> Show::create() {
    return std::make_shared<Show>();
}
ActionPtr Show::clone() const {
    return create();
}
// Hides the node whatever its visibility was before Show ran; no earlier state is kept.
ActionPtr Show::reverse() const {
    return Hide::create();
}
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() {
    return std::make_shared<Hide>();
}
ActionPtr Hide::clone() const {
    return create();
}
ActionPtr Hide::reverse() const {
    return Show::create();
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create() {
    return std::make_shared<RemoveSelf>();
}
ActionPtr RemoveSelf::clone() const {
    return create();
}
void RemoveSelf::update(float) {
    // Keep this the last statement: removal ends the node's actions, this one among them, and may
    // release the node.
    if (target_) target_->removeFromParent(true);
}

std::shared_ptr<Place> Place::create(Vec2 p) {
    auto a = std::make_shared<Place>();
    a->p_ = p;
    return a;
}
ActionPtr Place::clone() const {
    return create(p_);
}
void Place::update(float) {
    if (target_) target_->setPosition(p_);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = std::make_shared<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
ActionPtr CallFunc::clone() const {
    // Copies the function object: values captured by copy are duplicated, while whatever is
    // captured by pointer or reference stays shared between the clones.
    return create(fn_);
}
// An empty function is skipped, since calling one would throw std::bad_function_call.
void CallFunc::update(float) {
    // A copy: the call-back may stop or release the action that holds it.
    if (std::function<void()> fn = fn_) fn();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    auto a = std::make_shared<CallFuncN>();
    a->fn_ = std::move(fn);
    return a;
}
ActionPtr CallFuncN::clone() const {
    return create(fn_);
}
void CallFuncN::update(float) {
    // Copied before the call for the same reason as in CallFunc. target_ is passed on as it is, so
    // a call-back must expect null if the action has no target.
    if (std::function<void(Node*)> fn = fn_) fn(target_);
}

std::shared_ptr<SetTexture> SetTexture::create(const std::string& file) {
    auto a = std::make_shared<SetTexture>();
    a->file_ = file;
    return a;
}
ActionPtr SetTexture::clone() const {
    return create(file_);
}
void SetTexture::update(float) {
    // Does nothing on a node that isn't a sprite.
    if (auto* s = nodeCast<Sprite>(target_)) s->setTexture(file_);
}

}  // namespace eng
