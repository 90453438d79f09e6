// ZorderChange: a zero-length step that re-orders its node when it starts.
#include "fx/zorder_change.h"

#include "platform/core/node.h"

namespace glimmora {

std::shared_ptr<ZorderChange> ZorderChange::create(unsigned zOrder) {
    auto action = std::make_shared<ZorderChange>();
    if (!action->initWithZOrder(zOrder)) return nullptr;
    return action;
}

ZorderChange::~ZorderChange() = default;

bool ZorderChange::initWithZOrder(unsigned zOrder) {
    // Zero duration: it completes on its first step.
    initWithDuration(0.f);
    zOrder_ = zOrder;
    return true;
}

void ZorderChange::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setZOrder(static_cast<int>(zOrder_));
}

}  // namespace glimmora
