// SoundAction: plays its file once at the start of its step and stops it at the step's end.
#include "fx/sound_action.h"

#include "platform/engine.h"

namespace glimmora {

std::shared_ptr<SoundAction> SoundAction::create(const std::string& fileName, float duration) {
    auto action = std::make_shared<SoundAction>();
    if (!action->initWithFileName(fileName, duration)) return nullptr;
    return action;
}

SoundAction::~SoundAction() = default;

bool SoundAction::initWithFileName(const std::string& fileName, float duration) {
    if (!initWithDuration(duration)) return false;
    fileName_ = fileName;
    return true;
}

void SoundAction::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    // The effects volume decides whether it is heard; with effects off it plays silently.
    effectId_ = eng::Engine::current().audio().playEffect(fileName_, false);
}

void SoundAction::stop() {
    ActionInterval::stop();
    if (effectId_ != 0) {
        if (auto* engine = eng::Engine::currentOrNull()) engine->audio().stopEffect(effectId_);
        effectId_ = 0;
    }
}

eng::ActionPtr SoundAction::reverse() const {
    return create(fileName_, getDuration());
}

eng::ActionPtr SoundAction::clone() const {
    return create(fileName_, getDuration());
}

}  // namespace glimmora
