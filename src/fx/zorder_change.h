// A step of an action sequence that moves its node to another drawing order among its
// siblings, exactly between the steps around it.
#pragma once

#include <memory>

#include "platform/actions/action.h"

namespace glimmora {

class ZorderChange : public eng::ActionInterval {
  public:
    static std::shared_ptr<ZorderChange> create(unsigned zOrder);

    ~ZorderChange() override;
    void startWithTarget(eng::Node* target) override;
    virtual bool initWithZOrder(unsigned zOrder);
    eng::ActionPtr clone() const override { return create(zOrder_); }

    unsigned zOrder() const { return zOrder_; }

  private:
    unsigned zOrder_ = 0;
};

}  // namespace glimmora
