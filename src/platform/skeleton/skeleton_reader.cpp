// The skeleton part of the JSON: the export version, bones, slots, IK and transform
// constraints and the event list. Both export generations share these shapes; where names
// changed (a bone's "transform" became "inherit", the constraint mixes were renamed) both
// are read.
#include "platform/skeleton/skeleton_reader.h"

#include <algorithm>
#include <cstdlib>

#include "platform/skeleton/json_fields.h"

namespace eng {

using namespace skeleton_json;

namespace {

// Comparison is exact and case-sensitive. An empty string stands for a mode the file left out,
// while an unknown word stops the load, so a bone is not posed under a mode it did not ask for.
Inherit inheritNamed(const std::string& s, const std::string& where) {
    if (s.empty() || s == "normal") return Inherit::Normal;
    if (s == "onlyTranslation") return Inherit::OnlyTranslation;
    if (s == "noRotationOrReflection") return Inherit::NoRotationOrReflection;
    if (s == "noScale") return Inherit::NoScale;
    if (s == "noScaleOrReflection") return Inherit::NoScaleOrReflection;
    throw ShapeError(where + ": unknown inherit mode \"" + s + "\"");
}

// `screen` is set to true on a screen slot and otherwise left alone, so one flag can be passed for
// every slot in turn and still hold the answer at the end.
BlendMode blendNamed(const std::string& s, const std::string& where, bool& screen) {
    if (s.empty() || s == "normal") return BlendMode::Normal;
    if (s == "additive") return BlendMode::Additive;
    if (s == "multiply") return BlendMode::Multiply;
    // Screen brightens like adding does; the renderer has no screen mode.
    if (s == "screen") return screen = true, BlendMode::Additive;
    throw ShapeError(where + ": unknown blend mode \"" + s + "\"");
}

}  // namespace

// The order matters because each step looks names up in what earlier steps stored. Slots and
// constraints need the bones, orderConstraints needs both constraint lists complete, and skins
// need slots, bones and constraints. A throw part way leaves d_ half filled, so the caller must
// not use it then.
void SkeletonReader::read(const json& root) {
    requireObject(root, "the file");
    readVersion(root);
    readBones(root);
    readSlots(root);
    readIk(root);
    readTransforms(root);
    // Adds one to the count per entry, so the summary line tells how many there were. A section
    // that is absent, empty or not an array adds nothing.
    if (const auto it = root.find("path"); it != root.end() && it->is_array() && !it->empty())
        for (size_t i = 0; i < it->size(); ++i) skip("path constraints");
    if (const auto it = root.find("physics"); it != root.end() && it->is_array() && !it->empty())
        for (size_t i = 0; i < it->size(); ++i) skip("physics constraints");
    orderConstraints();
    readEvents(root);
    readSkins(root);
    readAnimations(root);
}

// Only two generations are kept apart: major versions 2 and 3 are both stored as 3, and 4 as 4.
// Without a version string, version_ keeps the value it already had.
void SkeletonReader::readVersion(const json& root) {
    const json* sk = member(root, "skeleton", json::value_t::object, "the file");
    const std::string v = sk ? text(*sk, "spine", "skeleton") : std::string();
    if (v.empty()) return;  // our own generator's files: the older shapes
    // atoi stops at the first non-digit, so "3.8" gives 3 and "4.1" gives 4. Text that does not
    // start with a number gives 0 and is refused below.
    const int major = std::atoi(v.c_str());
    if (major < 2 || major > 4) throw ShapeError("export version " + v + " is not supported");
    d_.version_ = major == 4 ? 4 : 3;
}

// Turns a failed lookup into an error that names the place, so callers can use the index
// unchecked. readBones refuses empty names, so a "bone" or "target" left out of the file ends here
// as well.
size_t SkeletonReader::boneNamed(const std::string& name, const std::string& where) const {
    const int i = d_.findBone(name);
    if (i < 0) throw ShapeError(where + ": unknown bone \"" + name + "\"");
    return static_cast<size_t>(i);
}

// Keeps the file's order, which readIk relies on: the first bone is the parent and the second its
// child. A missing list gives an empty result, which both readIk and readTransforms refuse.
std::vector<size_t> SkeletonReader::boneList(const json& c, const std::string& where) const {
    std::vector<size_t> out;
    if (const json* bones = member(c, "bones", json::value_t::array, where)) {
        for (const json& b : *bones) {
            if (!b.is_string()) throw ShapeError(where + ": a bone name is not a string");
            out.push_back(boneNamed(b.get<std::string>(), where));
        }
    }
    return out;
}

void SkeletonReader::readBones(const json& root) {
    const json* bones = member(root, "bones", json::value_t::array, "the file");
    if (!bones || bones->empty()) throw ShapeError("no bones");
    // Each bone is added only at the end of its turn, so the parent lookup sees just the bones
    // listed earlier. A parent therefore has to come before its children, and a bone naming itself
    // or a later bone as parent is refused, which also rules out cycles.
    for (const json& b : *bones) {
        requireObject(b, "a bone");
        BoneData bone;
        bone.name = text(b, "name", "a bone");
        const std::string where = "bone \"" + bone.name + "\"";
        if (bone.name.empty()) throw ShapeError("a bone has no name");
        // Slots, constraints and children refer to bones by name, so a second bone with the same
        // name would make those references ambiguous.
        if (d_.findBone(bone.name) >= 0) throw ShapeError(where + " is defined twice");
        const std::string parent = text(b, "parent", where);
        if (!parent.empty()) {
            bone.parent = d_.findBone(parent);
            if (bone.parent < 0) {
                throw ShapeError(where + ": parent \"" + parent + "\" is not defined before it");
            }
        }
        // Only lengths are multiplied by scale_: x, y and the bone's length. Rotation and shear
        // are angles and scaleX and scaleY are factors, so they stay as written. Scale defaults to
        // 1 and the others to 0, which makes an entry with just a name a neutral bone.
        BonePose& p = bone.setup;
        p.x = number(b, "x", 0, where) * scale_;
        p.y = number(b, "y", 0, where) * scale_;
        p.rotation = number(b, "rotation", 0, where);
        p.scaleX = number(b, "scaleX", 1, where);
        p.scaleY = number(b, "scaleY", 1, where);
        p.shearX = number(b, "shearX", 0, where);
        p.shearY = number(b, "shearY", 0, where);
        bone.length = number(b, "length", 0, where) * scale_;
        // The newer key wins, and the older one is its fallback. The result is empty only when
        // neither gives a mode, and then the two switches below decide.
        std::string mode = text(b, "inherit", where, text(b, "transform", where));
        if (mode.empty()) {
            // The oldest exports: two switches.
            const bool rotation = flag(b, "inheritRotation", true, where);
            const bool scale = flag(b, "inheritScale", true, where);
            // Both switches default to true, so a bone with none of these keys ends as "normal".
            // With inheritRotation false and inheritScale left out, the result is
            // "noRotationOrReflection".
            mode = rotation && scale ? "normal"
                   : rotation        ? "noScale"
                   : scale           ? "noRotationOrReflection"
                                     : "onlyTranslation";
        }
        bone.inherit = inheritNamed(mode, where);
        d_.addBone(std::move(bone));
    }
}

// A skeleton without slots is allowed. The setup attachment is stored here as a plain name, since
// the skins are not read yet; readSkins checks later that it exists.
void SkeletonReader::readSlots(const json& root) {
    const json* slots = member(root, "slots", json::value_t::array, "the file");
    if (!slots) return;
    bool screen = false;
    for (const json& s : *slots) {
        requireObject(s, "a slot");
        SlotData slot;
        slot.name = text(s, "name", "a slot");
        const std::string where = "slot \"" + slot.name + "\"";
        if (slot.name.empty()) throw ShapeError("a slot has no name");
        if (d_.findSlot(slot.name) >= 0) throw ShapeError(where + " is defined twice");
        slot.bone = boneNamed(text(s, "bone", where), where);
        slot.attachment = text(s, "attachment", where);
        slot.color = colorOf(s, "color", where);
        if (!text(s, "dark", where).empty()) skip("dark colours of two-colour tints");
        slot.blend = blendNamed(text(s, "blend", where), where, screen);
        d_.addSlot(std::move(slot));
    }
    // Reported once after the loop, so the count shown is 1 however many slots use screen.
    if (screen) skip("screen blending (drawn as additive)");
}

void SkeletonReader::readIk(const json& root) {
    const json* list = member(root, "ik", json::value_t::array, "the file");
    if (!list) return;
    for (const json& c : *list) {
        requireObject(c, "an IK constraint");
        IkConstraintData ik;
        ik.name = text(c, "name", "an IK constraint");
        const std::string where = "IK constraint \"" + ik.name + "\"";
        ik.order = static_cast<int>(number(c, "order", 0, where));
        ik.skinRequired = flag(c, "skin", false, where);
        ik.bones = boneList(c, where);
        if (ik.bones.empty() || ik.bones.size() > 2) {
            throw ShapeError(where + ": needs one or two bones");
        }
        // The second bone must be a direct child. A pair with another bone between them is
        // refused, even though one is an ancestor of the other.
        if (ik.bones.size() == 2 &&
            d_.bones_[ik.bones[1]].parent != static_cast<int>(ik.bones[0])) {
            throw ShapeError(where + ": the second bone is not the first one's child");
        }
        ik.target = boneNamed(text(c, "target", where), where);
        // A constrained bone cannot also be the target, since moving it would move the point it is
        // meant to reach.
        if (std::find(ik.bones.begin(), ik.bones.end(), ik.target) != ik.bones.end()) {
            throw ShapeError(where + ": a bone is its own target");
        }
        ik.setup.mix = number(c, "mix", 1, where);
        // Softness is a distance and so follows scale_, unlike mix, which is a proportion.
        ik.setup.softness = number(c, "softness", 0, where) * scale_;
        ik.setup.bendDirection = flag(c, "bendPositive", true, where) ? 1 : -1;
        ik.setup.compress = flag(c, "compress", false, where);
        ik.setup.stretch = flag(c, "stretch", false, where);
        ik.uniform = flag(c, "uniform", false, where);
        if (ik.bones.size() == 2) {
            for (const size_t b : ik.bones) {
                const BonePose& p = d_.bones_[b].setup;
                // Signs are ignored, so a mirrored bone with scaleX -1 and scaleY 1 still counts
                // as uniform. The small tolerance absorbs float rounding. The break makes a
                // constraint count once even when both of its bones are affected.
                if (std::fabs(std::fabs(p.scaleX) - std::fabs(p.scaleY)) > 1e-4f || p.shearX != 0 ||
                    p.shearY != 0) {
                    skip("non-uniform scale or shear in two-bone IK (solved as uniform)");
                    break;
                }
            }
        }
        d_.iks_.push_back(std::move(ik));
    }
}

void SkeletonReader::readTransforms(const json& root) {
    const json* list = member(root, "transform", json::value_t::array, "the file");
    if (!list) return;
    for (const json& c : *list) {
        requireObject(c, "a transform constraint");
        TransformConstraintData tc;
        tc.name = text(c, "name", "a transform constraint");
        const std::string where = "transform constraint \"" + tc.name + "\"";
        tc.order = static_cast<int>(number(c, "order", 0, where));
        tc.skinRequired = flag(c, "skin", false, where);
        tc.bones = boneList(c, where);
        if (tc.bones.empty()) throw ShapeError(where + ": has no bones");
        tc.target = boneNamed(text(c, "target", where), where);
        // All offsets default to 0, scale included, so a missing key means no offset. Only x and y
        // are lengths and take scale_.
        tc.offsetRotation = number(c, "rotation", 0, where);
        tc.offsetX = number(c, "x", 0, where) * scale_;
        tc.offsetY = number(c, "y", 0, where) * scale_;
        tc.offsetScaleX = number(c, "scaleX", 0, where);
        tc.offsetScaleY = number(c, "scaleY", 0, where);
        tc.offsetShearY = number(c, "shearY", 0, where);
        tc.local = flag(c, "local", false, where);
        tc.relative = flag(c, "relative", false, where);
        TransformMix& m = tc.setup;
        // Older exports: one mix per kind; newer: per axis.
        m.rotate = number(c, "mixRotate", number(c, "rotateMix", 1, where), where);
        m.x = number(c, "mixX", number(c, "translateMix", 1, where), where);
        // Y falls back to the X value already worked out, whichever key that came from. With only
        // "translateMix" 0.5, x becomes 0.5 and y follows it; with "mixX" 0.5 and "mixY" 0, y
        // stays 0. scaleY follows scaleX the same way.
        m.y = number(c, "mixY", m.x, where);
        m.scaleX = number(c, "mixScaleX", number(c, "scaleMix", 1, where), where);
        m.scaleY = number(c, "mixScaleY", m.scaleX, where);
        m.shearY = number(c, "mixShearY", number(c, "shearMix", 1, where), where);
        d_.transforms_.push_back(std::move(tc));
    }
}

// Merges both kinds into the one sequence d_.order_. The refs hold positions in iks_ and
// transforms_, so neither vector may be reordered or shortened afterwards.
void SkeletonReader::orderConstraints() {
    struct Entry {
        int order;
        ConstraintRef ref;
    };
    std::vector<Entry> all;
    for (size_t i = 0; i < d_.iks_.size(); ++i)
        all.push_back({d_.iks_[i].order, {ConstraintRef::Kind::Ik, i}});
    for (size_t i = 0; i < d_.transforms_.size(); ++i)
        all.push_back({d_.transforms_[i].order, {ConstraintRef::Kind::Transform, i}});
    // The sort must be stable so that ties keep the order of insertion: IK before transform, and
    // file order within a kind. An IK constraint of order 1 with transforms of order 1 and 0 gives
    // transform 0, the IK, then transform 1.
    std::stable_sort(all.begin(), all.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : all) d_.order_.push_back(e.ref);
}

void SkeletonReader::readEvents(const json& root) {
    const json* events = member(root, "events", json::value_t::object, "the file");
    if (!events) return;
    // The JSON library keeps object keys sorted, so events are stored in name order and not in the
    // order of the file.
    for (const auto& [name, e] : events->items()) {
        const std::string where = "event \"" + name + "\"";
        requireObject(e, where);
        // Each event has its own heap allocation, so its address stays the same while the vector
        // grows.
        auto data = std::make_unique<EventData>();
        data->name = name;
        data->intValue = static_cast<int>(number(e, "int", 0, where));
        data->floatValue = number(e, "float", 0, where);
        data->stringValue = text(e, "string", where);
        data->audio = text(e, "audio", where);
        data->volume = number(e, "volume", 1, where);
        data->balance = number(e, "balance", 0, where);
        d_.events_.push_back(std::move(data));
    }
}

// The counts live in a map, so the parts come out in alphabetical order and the same file gives
// the same line each time.
std::string SkeletonReader::skippedLine() const {
    std::string line;
    for (const auto& [what, count] : skipped_) {
        if (!line.empty()) line += ", ";
        line += what + " (" + std::to_string(count) + ")";
    }
    return line;
}

}  // namespace eng
