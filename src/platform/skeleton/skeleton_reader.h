// Turns a skeleton JSON tree into SkeletonData, in three parts: the skeleton (bones, slots,
// constraints, events), the skins with their attachments, and the animations. What the file
// holds that is skipped is counted and named in one line at the end.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace eng {

class SkeletonReader {
  public:
    using json = nlohmann::json;
    SkeletonReader(SkeletonData& data, const Atlas& atlas, float scale)
        : d_(data), atlas_(atlas), scale_(scale) {}

    // Throws skeleton_json::ShapeError.
    void read(const json& root);
    // "path constraints (1), bounding box attachments (2)"; empty when nothing was skipped.
    std::string skippedLine() const;

  private:
    // skeleton_reader.cpp
    void readVersion(const json& root);
    void readBones(const json& root);
    void readSlots(const json& root);
    void readIk(const json& root);
    void readTransforms(const json& root);
    void readEvents(const json& root);
    void orderConstraints();
    size_t boneNamed(const std::string& name, const std::string& where) const;
    // The constraint's "bones" list as indices.
    std::vector<size_t> boneList(const json& constraint, const std::string& where) const;
    // skin_reader.cpp
    void readSkins(const json& root);
    void readSkin(const std::string& name, const json& attachments, const json* extras);
    void readAttachment(Skin& skin, size_t slot, const std::string& name, const json& a);
    void linkMeshes();
    const AtlasRegion& regionFor(const json& a, const std::string& name, const std::string& where);
    void placeUVs(Attachment& att, const AtlasRegion& region) const;
    // animation_reader.cpp
    void readAnimations(const json& root);
    Animation readAnimation(const std::string& name, const json& anim);
    void readBoneTimelines(Animation& anim, const json& bones, const std::string& where);
    void readSlotTimelines(Animation& anim, const json& slots, const std::string& where);
    void readConstraintTimelines(Animation& anim, const json& a, const std::string& where);
    void readDeforms(Animation& anim, const json& skins, bool nested, const std::string& where);
    void readDrawOrder(Animation& anim, const json& keys, const std::string& where);
    void readEventKeys(Animation& anim, const json& keys, const std::string& where);
    void readCurves(const std::vector<const json*>& keys, CurveTimeline& tl,
                    const std::string& where, bool progress = false) const;

    void skip(const std::string& what) { ++skipped_[what]; }

    SkeletonData& d_;
    const Atlas& atlas_;
    float scale_;
    std::map<std::string, int> skipped_;
    struct PendingLink {
        Attachment* mesh;
        size_t slot;
        std::string skin, parent;
        bool inheritDeform;
        const AtlasRegion* region;
        std::string where;
    };
    std::vector<PendingLink> links_;
};

}  // namespace eng
