/*
 * Builds the skeletons of a customer and of a germ as lists of bones and attachments, and measures
 * the box they fill at rest. The rig builders push parent bones before their children and
 * attachments from back to front, taking each size from a region table. The bounds code then walks
 * the bones once in that order, turning local offsets into world transforms before it places any
 * attachment.
 */
#include "figure_rig.h"

#include <algorithm>
#include <cmath>

namespace pack {

namespace {

// Row-major 2x3 affine transform.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Turns first, then moves to x, y. A positive angle is counter-clockwise with y up: at 90
    // degrees the point (1, 0) lands on (x, y + 1).
    static Affine local(float x, float y, float rotationDeg) {
        const float r = rotationDeg * 3.14159265f / 180.f;
        return Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), x, y};
    }
    // The result applies child first and this transform second, so call it on the parent. A parent
    // at (0, 84) and a child at (0, 72), both unrotated, give a shift of (0, 156).
    Affine then(const Affine& child) const {
        return Affine{a * child.a + b * child.c,        a * child.b + b * child.d,
                      c * child.a + d * child.c,        c * child.b + d * child.d,
                      a * child.tx + b * child.ty + tx, c * child.tx + d * child.ty + ty};
    }
    void apply(float x, float y, float& ox, float& oy) const {
        ox = a * x + b * y + tx;
        oy = c * x + d * y + ty;
    }
};

// A name the table lacks gets 10 by 10 instead of an error, so a new region needs its table entry
// too.
RegionSize sizeOf(const std::string& region, const std::map<std::string, RegionSize>& table) {
    auto it = table.find(region);
    return it == table.end() ? RegionSize{10, 10} : it->second;
}

void attach(Rig& r, const std::string& slot, const std::string& bone, const std::string& region,
            float x, float y, float rotation = 0) {
    const RegionSize s = sizeOf(region, figureRegions());
    r.attachments.push_back({slot, bone, region, x, y, rotation, float(s.width), float(s.height)});
}

}  // namespace

const std::map<std::string, RegionSize>& figureRegions() {
    static const std::map<std::string, RegionSize> regions = {
        {"hair_back", {100, 124}},  {"head_front", {84, 84}}, {"torso_front", {62, 80}},
        {"arm", {16, 62}},          {"arm_far", {16, 62}},    {"leg", {22, 84}},
        {"leg_far", {22, 84}},      {"shin", {20, 68}},       {"lap", {64, 30}},
        {"head_side", {80, 84}},    {"hair_side", {64, 100}}, {"torso_side", {44, 80}},
        {"head_back", {86, 88}},    {"torso_back", {62, 80}}, {"face_calm", {60, 44}},
        {"face_smile", {60, 44}},   {"face_beam", {60, 44}},  {"face_worried", {60, 44}},
        {"face_anxious", {60, 44}}, {"face_sad", {60, 44}}};
    return regions;
}

const std::vector<std::string>& faceRegions() {
    static const std::vector<std::string> faces = {"face_calm",    "face_smile",   "face_beam",
                                                   "face_worried", "face_anxious", "face_sad"};
    return faces;
}

const std::map<std::string, RegionSize>& germRegions() {
    static const std::map<std::string, RegionSize> regions = {
        {"body", {100, 90}}, {"arm", {34, 14}}, {"antenna", {12, 30}}};
    return regions;
}

// Clears r before checking the arguments, so a refused view or stance leaves an empty rig and a
// message.
bool figureRig(const std::string& view, const std::string& stance, Rig& r, std::string& error) {
    r = Rig{};
    const bool sit = stance == "sit";
    if (stance != "stand" && !sit) {
        error = "stance \"" + stance + "\" is neither stand nor sit";
        return false;
    }
    if (view != "front" && view != "side" && view != "back") {
        error = "view \"" + view + "\" is not front, side or back";
        return false;
    }
    if (sit && view != "front") {
        error = "only the front view can sit";
        return false;
    }
    // Feet at the root; about 236 units from the soles to the top of the head.
    r.bones.push_back({"root", "", 0, 0, 0, 0});
    // Both heights put the soles at 0. Standing, 84 is the height of the leg region. Sitting, the
    // shin bones start 24 below the hip, and 92 - 24 = 68 is the height of the shin region.
    r.bones.push_back({"hip", "root", 0, sit ? 92.f : 84.f, 0, 20});
    r.bones.push_back({"torso", "hip", 0, 0, 0, 72});
    r.bones.push_back({"head", "torso", 0, 72, 0, 80});
    if (view == "side") {
        r.bones.push_back({"arm_far", "torso", -2, 66, 0, 60});
        r.bones.push_back({"arm_near", "torso", 2, 66, 0, 60});
        r.bones.push_back({"leg_far", "hip", -3, 0, 0, 82});
        r.bones.push_back({"leg_near", "hip", 3, 0, 0, 82});
        attach(r, "hair", "head", "hair_side", -18, 22);
        attach(r, "arm_far", "arm_far", "arm_far", 0, -30);
        attach(r, "leg_far", "leg_far", "leg_far", 0, -42);
        attach(r, "leg_near", "leg_near", "leg", 0, -42);
        attach(r, "torso", "torso", "torso_side", 0, 38);
        attach(r, "arm_near", "arm_near", "arm", 0, -30);
        attach(r, "head", "head", "head_side", 4, 38);
        return true;
    }
    // Sitting, the arms rest towards the lap.
    r.bones.push_back({"arm_l", "torso", -30, 66, sit ? -14.f : 0.f, 60});
    r.bones.push_back({"arm_r", "torso", 30, 66, sit ? 14.f : 0.f, 60});
    if (sit) {
        r.bones.push_back({"shin_l", "hip", -13, -24, 0, 66});
        r.bones.push_back({"shin_r", "hip", 13, -24, 0, 66});
    } else {
        r.bones.push_back({"leg_l", "hip", -12, 0, 0, 82});
        r.bones.push_back({"leg_r", "hip", 12, 0, 0, 82});
    }
    // From the front the hair is pushed first and so lies behind everything else; the back view
    // pushes it last, over the head.
    if (view == "front") attach(r, "hair", "head", "hair_back", 0, 26);
    if (sit) {
        attach(r, "shin_l", "shin_l", "shin", 0, -34);
        attach(r, "shin_r", "shin_r", "shin", 0, -34);
    } else {
        attach(r, "leg_l", "leg_l", "leg", 0, -42);
        attach(r, "leg_r", "leg_r", "leg", 0, -42);
    }
    attach(r, "torso", "torso", view == "back" ? "torso_back" : "torso_front", 0, 38);
    if (sit) attach(r, "lap", "hip", "lap", 0, -8);
    attach(r, "arm_l", "arm_l", "arm", 0, -30);
    attach(r, "arm_r", "arm_r", "arm", 0, -30);
    if (view == "back") {
        attach(r, "head", "head", "head_back", 0, 40);
        attach(r, "hair", "head", "hair_back", 0, 20);
    } else {
        attach(r, "head", "head", "head_front", 0, 38);
    }
    if (view == "front") {
        // Her eyes and mouth, over the head's centre: one region per expression.
        attach(r, "face", "head", faceRegions().front(), 0, 27);
        // Each copy keeps the slot, bone and placement of the face just attached. Attaching
        // anything between that call and this loop would make back() return another slot.
        for (size_t k = 1; k < faceRegions().size(); ++k) {
            AttachmentDef a = r.attachments.back();
            a.region = faceRegions()[k];
            r.alternatives.push_back(a);
        }
    }
    return true;
}

Rig germRig() {
    Rig r;
    r.bones = {{"root", "", 0, 0, 0, 0},
               {"body", "root", 0, 0, 0, 40},
               {"arm_l", "body", -40, -6, 0, 30},
               {"arm_r", "body", 40, -6, 0, 30},
               {"antenna_l", "body", -18, 38, 10, 26},
               {"antenna_r", "body", 18, 38, -10, 26}};
    const auto& g = germRegions();
    auto add = [&](const char* slot, const char* region, float x, float y) {
        const RegionSize s = sizeOf(region, g);
        r.attachments.push_back({slot, slot, region, x, y, 0, float(s.width), float(s.height)});
    };
    add("antenna_l", "antenna", 0, 14);
    add("antenna_r", "antenna", 0, 14);
    add("arm_l", "arm", -15, 0);
    add("arm_r", "arm", 15, 0);
    // Comes last to hide the inner ends of the arms: the left arm spans x -72 to -38, while the
    // body reaches out to -50.
    add("body", "body", 0, 0);
    return r;
}

// Alternatives are not measured; the face regions share one size, so swapping expressions keeps
// the box right. A rig without attachments leaves the box inverted, with min above max.
void setupBounds(const Rig& rig, float box[4]) {
    std::map<std::string, Affine> world;
    for (const BoneDef& b : rig.bones) {
        const Affine local = Affine::local(b.x, b.y, b.rotation);
        // The parent's entry must exist by now. Otherwise the map would create an identity
        // transform and the child would be placed as if its parent were at the origin.
        world[b.name] = b.parent.empty() ? local : world[b.parent].then(local);
    }
    box[0] = box[1] = 1e9f;
    box[2] = box[3] = -1e9f;
    for (const AttachmentDef& a : rig.attachments) {
        const Affine m = world[a.bone].then(Affine::local(a.x, a.y, a.rotation));
        // An attachment's offset marks its centre, so corners lie half a size away; once rotated,
        // any of the four may reach furthest. For the standing front head the centre is at y 84 +
        // 72 + 38 = 194, and 42 more gives the top, 236.
        for (float cx : {-0.5f, 0.5f}) {
            for (float cy : {-0.5f, 0.5f}) {
                float x, y;
                m.apply(cx * a.width, cy * a.height, x, y);
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
            }
        }
    }
}

}  // namespace pack
