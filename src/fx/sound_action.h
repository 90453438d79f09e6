// A step of an action sequence that plays a voice line or effect and cuts it off when the step
// ends, so a sequence can wait for a line to finish and the line never outlives its step.
#pragma once

#include <memory>
#include <string>

#include "platform/actions/action.h"

namespace glimmora {

class SoundAction : public eng::ActionInterval {
  public:
    // Duration in seconds, normally the clip's length. Null when initialisation fails.
    static std::shared_ptr<SoundAction> create(const std::string& fileName, float duration);

    // Kept in this order: the Java side never sees them, but maintainers compare them with the
    // design's slot list.
    ~SoundAction() override;
    void startWithTarget(eng::Node* target) override;
    void stop() override;
    eng::ActionPtr reverse() const override;
    virtual std::string getFileName() const { return fileName_; }
    virtual unsigned getID() const { return effectId_; }
    virtual bool initWithFileName(const std::string& fileName, float duration);
    eng::ActionPtr clone() const override;

  private:
    std::string fileName_;
    unsigned effectId_ = 0;  // 0 until the sound was started
};

}  // namespace glimmora
