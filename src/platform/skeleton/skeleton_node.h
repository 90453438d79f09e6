// A skeleton on stage: poses its bones from the shared skeleton data and the animations set on
// its tracks, applies its IK and transform constraints, poses its meshes, advances with a
// per-node scheduler update (so it pauses with the scene), reports the animations' events to
// a listener, and draws each slot's region or mesh attachment through its bones.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/node.h"
#include "platform/skeleton/skeleton_data.h"

namespace eng {

// A bone's current pose; world maps the bone's space to the skeleton node's space.
struct SkeletonBone {
    const BoneData* data = nullptr;
    BonePose pose;
    AffineTransform world;
};

// An event key an animation passed, as the listener receives it.
struct SkeletonEvent {
    int track = 0;
    std::string animation;
    std::string name;
    float time = 0;  // seconds into the animation where it is keyed
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue, audio;
    float volume = 1, balance = 0;
};

class SkeletonNode : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::Skeleton;
    using EventListener = std::function<void(SkeletonNode&, const SkeletonEvent&)>;

    SkeletonNode();
    ~SkeletonNode() override;

    // Never null: missing or malformed files give one log line and an empty skeleton, which
    // draws nothing and whose box is a zero box at its position. What the files hold that is
    // not drawn or not applied (bounding boxes, paths, ...) is named in one log line.
    static std::shared_ptr<SkeletonNode> create(const std::string& jsonFile,
                                                const std::string& atlasFile, float scale = 1.f);
    const char* className() const override { return "Skeleton"; }
    bool isEmpty() const { return !data_; }
    const SkeletonData* getData() const { return data_.get(); }
    // The files it was created from, as given (also when they could not be loaded).
    const std::string& getJsonFile() const { return jsonFile_; }
    const std::string& getAtlasFile() const { return atlasFile_; }

    // ---- animation tracks ----
    // Replaces what plays on the track (and what was queued there). An unknown name logs one
    // line and changes nothing.
    void setAnimation(int track, const std::string& name, bool loop);
    // Queues an animation to follow the track's current one: it starts `delay` seconds after
    // the current one started, or when the current one ends (its first loop, if looping) when
    // delay <= 0. On an idle track it starts at once.
    void addAnimation(int track, const std::string& name, bool loop, float delay = 0.f);
    void clearTracks();
    void clearTrack(int track);
    // "" when nothing plays on the track.
    std::string getCurrentAnimationName(int track = 0) const;
    // One more than the highest track ever used (idle tracks below it included).
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }
    // Seconds since the track's animation started (scaled by the time scale).
    float getTrackTime(int track = 0) const;
    std::vector<std::string> getAnimationNames() const;
    // Speed of every track; 1 = as authored.
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    // Called after the frame's pose for every event key the tracks passed, in track order.
    // The listener may change animations or remove the node.
    void setEventListener(EventListener listener) { listener_ = std::move(listener); }

    // ---- pose ----
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Shows another attachment of the slot ("" hides it), looked up in the current skin and
    // then the default one; false when either is unknown.
    bool setAttachment(const std::string& slot, const std::string& attachment);
    // Switches to a skin ("" for the default skin alone): shown attachments the new skin
    // has under the same name are replaced by its own. False when there is no such skin.
    bool setSkin(const std::string& name);
    // Null when there is no such bone.
    const SkeletonBone* findBone(const std::string& name) const;
    // The slot's current colour (setup colour and colour keys), white when unknown.
    Color4F getSlotColor(const std::string& slot) const;
    // The attachment the slot shows, "" for none or an unknown slot.
    std::string getAttachmentName(const std::string& slot) const;
    // Slot names in the current drawing order.
    std::vector<std::string> getDrawOrder() const;
    // Node-space vertices of the slot's shown attachment as drawn now (four corners for a
    // region), empty when it shows none.
    std::vector<Vec2> getAttachmentVertices(const std::string& slot) const;

    // Advances the tracks by dt seconds; the scheduler calls it each frame. The pose that the
    // tracks now give is worked out when something first looks at it (drawing, the box, a
    // bone, a slot) or changes it, so a figure nobody sees or asks about costs only its clock.
    void update(float dt);

    // The box around every shown attachment in the current pose, in the parent's space.
    Rect getBoundingBox() const override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

  private:
    struct Entry {
        const Animation* animation = nullptr;
        bool loop = false;
        float time = 0;   // seconds since it started
        float delay = 0;  // for queued entries: start after this long (<= 0: at the end)
    };
    struct Track {
        Entry current;
        std::deque<Entry> queue;
    };
    struct Pending {
        int track;
        const Animation* animation;
        const EventKey* key;
    };

    Track* track(int index, bool create);
    const Track* track(int index) const;
    void advance(int index, Track& t, float dt);
    void collectEvents(int index, const Entry& e, float from, float to);
    void fireEvents();
    float sampleTime(const Entry& e) const;
    // Setup pose, then every track's animation on top, then world transforms.
    void applyPose();
    // Applies the pose the tracks moved to since it was last applied; every reader and every
    // change of the pose calls it first, so it sees what posing at each update would give.
    void catchUpPose() const;
    const Attachment* lookUp(size_t slot, const std::string& name, bool& known) const;
    // skeleton_constraints.cpp
    void updateWorldTransforms();
    void refreshDescendants();
    void applyIk(const IkConstraintData& c, const IkPose& pose);
    void applyTransform(const TransformConstraintData& c, const TransformMix& mix);
    void aimOneBone(size_t bone, Vec2 target, const IkPose& pose, bool uniform);
    void aimTwoBones(size_t parent, size_t child, Vec2 target, const IkPose& pose, bool uniform);
    void recompute(size_t bone);
    // skeleton_draw.cpp
    // Poses the meshes the slots show into posed_ (every slot, or one): called whenever the
    // bones' world transforms, the deform offsets or the shown attachments change, so that
    // drawing and boxes only read them.
    void poseMeshes();
    void poseSlotMesh(size_t slot);
    // Calls f(p) with each node-space vertex of what the slot shows; false when it shows
    // nothing drawable.
    template <typename F>
    bool forEachVertex(size_t slot, F&& f) const;
    AffineTransform regionTransform(size_t slot, const Attachment& att) const;
    template <typename Out>
    void poseMesh(size_t slot, const MeshShape& shape, Out&& out) const;

    // A slot's mesh as last posed: node-space corners with their page texture coordinates.
    struct PosedMesh {
        const Attachment* attachment = nullptr;  // what the vertices belong to; null: none
        std::vector<TexturedVertex> vertices;
    };

    std::string jsonFile_, atlasFile_;
    std::shared_ptr<const SkeletonData> data_;
    std::vector<SkeletonBone> bones_;
    std::vector<BonePose> setup_;
    std::vector<const Attachment*> shown_;  // per slot; null: nothing shown
    const Skin* skin_ = nullptr;            // null: the default skin alone
    PoseState state_;
    std::vector<char> dirty_;  // scratch: bones a constraint moved, and their descendants
    std::vector<Track> tracks_;
    std::vector<Pending> pending_;
    EventListener listener_;
    float timeScale_ = 1.f;
    std::vector<PosedMesh> posed_;      // per slot
    mutable bool posePending_ = false;  // the tracks moved since the pose was applied
};
using SkeletonNodePtr = std::shared_ptr<SkeletonNode>;

}  // namespace eng
