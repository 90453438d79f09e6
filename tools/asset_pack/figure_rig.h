// The bone rigs of the skeletons: a customer seen from the front (standing or sitting), from
// the side and from the back, and a germ. Coordinates are skeleton units with y up; a
// customer's root is at her feet, so her figure's position is where she stands.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace pack {

struct BoneDef {
    std::string name, parent;
    float x = 0, y = 0, rotation = 0, length = 0;
};

// One slot with its single region attachment, placed in its bone's space.
struct AttachmentDef {
    std::string slot, bone, region;
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

struct Rig {
    std::vector<BoneDef> bones;              // parents first
    std::vector<AttachmentDef> attachments;  // one per slot, in drawing order
    // Further attachments of those slots (the skin holds them; animations swap them in).
    std::vector<AttachmentDef> alternatives;
};

// The expressions of a front-facing customer: regions of the slot "face" over her head, the
// first one shown in the setup pose.
const std::vector<std::string>& faceRegions();

struct RegionSize {
    int width, height;
};

// view: "front", "side" or "back"; stance: "stand" or "sit" (front only).
bool figureRig(const std::string& view, const std::string& stance, Rig& rig, std::string& error);
Rig germRig();

// The regions a customer look's atlas page holds, and a germ's.
const std::map<std::string, RegionSize>& figureRegions();
const std::map<std::string, RegionSize>& germRegions();

// The box around the rig's attachments in the setup pose: min x, min y, max x, max y.
void setupBounds(const Rig& rig, float box[4]);

}  // namespace pack
