// A skeleton on stage: poses its bones from the shared skeleton data and the animations set on
// its tracks, advances them with a per-node scheduler update (so they pause with the scene)
// and draws each slot's region attachment through its bone.
#pragma once

#include <deque>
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

class SkeletonNode : public Node {
  public:
    SkeletonNode();
    ~SkeletonNode() override;

    // Never null: missing or malformed files give one log line and an empty skeleton, which
    // draws nothing and whose box is a zero box at its position.
    static std::shared_ptr<SkeletonNode> create(const std::string& jsonFile,
                                                const std::string& atlasFile, float scale = 1.f);
    const char* className() const override { return "Skeleton"; }
    bool isEmpty() const { return !data_; }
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
    // Seconds since the track's animation started (scaled by the time scale).
    float getTrackTime(int track = 0) const;
    std::vector<std::string> getAnimationNames() const;
    // Speed of every track; 1 = as authored.
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // ---- pose ----
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Shows another attachment of the slot ("" hides it); false when either is unknown.
    bool setAttachment(const std::string& slot, const std::string& attachment);
    // Null when there is no such bone.
    const SkeletonBone* findBone(const std::string& name) const;

    // Advances the tracks by dt seconds and poses the bones; the scheduler calls it each frame.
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

    Track* track(int index, bool create);
    const Track* track(int index) const;
    void advance(Track& t, float dt);
    // Setup pose, then every track's animation on top, then world transforms.
    void applyPose();
    void updateWorldTransforms();
    // Maps the attachment's own space to the node's space.
    AffineTransform attachmentTransform(size_t slot, const RegionAttachment& att) const;

    std::string jsonFile_, atlasFile_;
    std::shared_ptr<const SkeletonData> data_;
    std::vector<SkeletonBone> bones_;
    std::vector<BonePose> setup_;
    std::vector<const RegionAttachment*> shown_;  // per slot; null: nothing shown
    std::vector<Track> tracks_;
    float timeScale_ = 1.f;
};
using SkeletonNodePtr = std::shared_ptr<SkeletonNode>;

}  // namespace eng
