// A skeleton animation: keyed timelines for bones (rotate, translate, scale, shear, each axis
// on its own or both), slots (colour, attachment), the draw order, mesh deformation, the mixes
// of IK and transform constraints, and events. Bone values are offsets from the setup pose:
// rotate adds degrees (counter-clockwise), translate adds skeleton units, scale multiplies,
// shear adds degrees. Before a timeline's first key the setup value stays.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/skeleton/curve.h"

namespace eng {

struct Attachment;
struct EventData;

// A bone's local transform: position in its parent bone's space (skeleton units, y up),
// rotation in degrees counter-clockwise, scale factors, and shear: degrees the x axis and the
// y axis are turned on their own.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
};

enum class BoneProperty { Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY };

struct BoneTimeline {
    size_t bone = 0;
    std::vector<BoneProperty> properties;  // one per channel of the keys
    CurveTimeline keys;
};

// Colour channels keyed: r, g, b, a (first = 0, count 4), r, g, b (0, 3) or a alone (3, 1).
struct SlotColorTimeline {
    size_t slot = 0;
    size_t first = 0, count = 4;
    CurveTimeline keys;
};

struct AttachmentTimeline {
    size_t slot = 0;
    std::vector<float> times;
    std::vector<std::string> names;  // "" hides the slot's attachment
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<size_t>> orders;  // slot indices in drawing order; empty: setup
};

struct EventKey {
    float time = 0;
    const EventData* data = nullptr;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;
};

// Mesh deformation: offsets added to the mesh's vertex values, mixed by a 0..1 curve value.
struct DeformTimeline {
    size_t slot = 0;
    const Attachment* attachment = nullptr;   // applies where this is the deform source
    CurveTimeline keys;                       // one channel: 0 at a key, 1 at the next
    std::vector<std::vector<float>> offsets;  // per key, the whole array
};

struct IkTimeline {
    size_t constraint = 0;
    CurveTimeline keys;  // mix, softness
    std::vector<int> bendDirection;
    std::vector<char> compress, stretch;
};

struct TransformTimeline {
    size_t constraint = 0;
    CurveTimeline keys{6};  // mix rotate, x, y, scale x, scale y, shear y
};

struct IkPose {
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;
};

struct TransformMix {
    float rotate = 1, x = 1, y = 1, scaleX = 1, scaleY = 1, shearY = 1;
};

// The animated state an animation writes into; the skeleton node starts it from the setup
// pose every frame (attachments excepted: they stay as last set).
struct PoseState {
    std::vector<BonePose> bones;
    std::vector<Color4F> slotColors;
    std::vector<const std::string*> attachmentNames;  // null: not keyed this frame
    std::vector<size_t> drawOrder;
    std::vector<std::vector<float>> deform;  // per slot: offsets for its mesh; empty: none
    std::vector<IkPose> ik;
    std::vector<TransformMix> transforms;
};

class Animation {
  public:
    explicit Animation(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Seconds: the time of the last key of any timeline.
    float duration() const { return duration_; }

    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::vector<DrawOrderTimeline> drawOrders;  // at most one
    std::vector<DeformTimeline> deforms;
    std::vector<IkTimeline> iks;
    std::vector<TransformTimeline> transforms;
    std::vector<EventKey> events;  // in time order

    // Call once the timelines are filled: finds the duration.
    void finish();

    // Writes the attachment keys at time t (names only: the node resolves them in its skin).
    void applyAttachments(float t, PoseState& state) const;
    // Writes the other keyed values at time t (seconds) over what the state holds; setup is the
    // skeleton's setup pose for the offsets, shown the attachment each slot shows (deform
    // timelines apply to the one they were keyed on).
    void apply(float t, const std::vector<BonePose>& setup,
               const std::vector<const Attachment*>& shown, PoseState& state) const;
    // Calls fn for every event with lo <= time < hi (hiInclusive: <= hi).
    template <typename Fn>
    void eventsBetween(float lo, float hi, bool hiInclusive, Fn&& fn) const {
        for (const EventKey& e : events) {
            if (e.time >= lo && (e.time < hi || (hiInclusive && e.time <= hi))) fn(e);
        }
    }

  private:
    std::string name_;
    float duration_ = 0;
};

}  // namespace eng
