// A skeleton animation: per-bone keyframe timelines (rotate, translate, scale), sampled with
// linear interpolation. Values are offsets from the setup pose: rotate adds degrees
// (counter-clockwise), translate adds skeleton units, scale multiplies.
#pragma once

#include <string>
#include <vector>

namespace eng {

// A bone's local transform: position in its parent bone's space (skeleton units, y up),
// rotation in degrees counter-clockwise, scale factors.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct AngleKey {
    float time = 0;  // seconds
    float angle = 0;
};

struct PairKey {
    float time = 0;  // seconds
    float x = 0, y = 0;
};

struct BoneTimeline {
    size_t bone = 0;  // index into the skeleton's bones
    std::vector<AngleKey> rotate;
    std::vector<PairKey> translate;
    std::vector<PairKey> scale;
};

class Animation {
  public:
    Animation(std::string name, std::vector<BoneTimeline> timelines);

    const std::string& name() const { return name_; }
    // Seconds: the time of the last keyframe of any timeline.
    float duration() const { return duration_; }
    const std::vector<BoneTimeline>& timelines() const { return timelines_; }

    // Poses the keyed bones at time t (seconds, clamped to the keys): pose = setup + offsets.
    // Bones without a timeline are left as they are.
    void apply(float t, const std::vector<BonePose>& setup, std::vector<BonePose>& pose) const;

  private:
    std::string name_;
    std::vector<BoneTimeline> timelines_;
    float duration_ = 0;
};

}  // namespace eng
