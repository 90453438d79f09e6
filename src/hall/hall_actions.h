// Short names for the action steps the hall's sequences are made of.
#pragma once

#include <functional>
#include <memory>

#include "platform/actions/actions.h"

namespace glimmora::hall {

inline eng::FiniteTimeActionPtr wait(float seconds) {
    return eng::DelayTime::create(seconds);
}
// Sets the node's own opacity at that point of the sequence.
inline eng::FiniteTimeActionPtr opacity(uint8_t value) {
    return eng::FadeTo::create(0.f, value);
}
inline eng::FiniteTimeActionPtr call(std::function<void()> fn) {
    return eng::CallFunc::create(std::move(fn));
}

}  // namespace glimmora::hall
