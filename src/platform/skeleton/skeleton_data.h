// The shared, read-only part of a skeleton: bones with their setup pose, slots in draw order,
// region attachments placed on atlas regions, and the animations. Loaded from a skeleton
// ".json" and its ".atlas"; several skeleton nodes may share one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/texture.h"
#include "platform/core/types.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/atlas.h"

namespace eng {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always before this one; -1 for a root
    BonePose setup;
    float length = 0;  // skeleton units; informative only
};

// An image placed in its bone's space: centred on (x, y), rotated counter-clockwise.
struct RegionAttachment {
    std::string name;
    BonePose placement;
    float width = 0, height = 0;  // skeleton units
    size_t page = 0;              // atlas page holding the image
    Rect src;                     // page pixels, origin at the page's bottom-left corner
};

struct SlotData {
    std::string name;
    size_t bone = 0;
    std::string attachment;  // shown in the setup pose; empty: none
    // The slot's attachments by name (the default skin).
    std::map<std::string, RegionAttachment> attachments;
};

class SkeletonData {
  public:
    // Reads the two asset files (names relative to the asset root) and the atlas pages'
    // textures. Null with error filled when a file is missing or malformed.
    static std::shared_ptr<const SkeletonData> load(const std::string& jsonFile,
                                                    const std::string& atlasFile, float scale,
                                                    std::string& error);
    // The parsing part of load, without files or textures. Source rectangles use the page
    // sizes the atlas gives (load fills in the missing ones from the page images).
    static std::shared_ptr<SkeletonData> parse(const std::string& jsonText, const Atlas& atlas,
                                               float scale, std::string& error);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Animation>& animations() const { return animations_; }
    const std::vector<TexturePtr>& pageTextures() const { return pageTextures_; }
    const Animation* findAnimation(const std::string& name) const;
    int findBone(const std::string& name) const;  // -1 when there is none
    int findSlot(const std::string& name) const;

  private:
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Animation> animations_;
    std::vector<TexturePtr> pageTextures_;
};

}  // namespace eng
