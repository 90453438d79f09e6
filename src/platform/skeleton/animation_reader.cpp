// Animations. The two export generations differ in their keys: older files write rotate
// angles as "angle" and turn the short way between keys, one curve per key whose control
// points are 0..1 fractions of the segment ([cx1, cy1, cx2, cy2], or "curve" cx1 with "c2" to
// "c4"); newer files write "value", go straight from key to key, and give every channel its
// own curve with absolute (time, value) control points. Both become absolute curves here.
#include <algorithm>
#include <cmath>

#include "platform/skeleton/json_fields.h"
#include "platform/skeleton/skeleton_reader.h"

namespace eng {

using namespace skeleton_json;

namespace {

// Turns the "animations" member of a skeleton's JSON into Animation objects appended to
// d_.animations_. readAnimation hands each section to its own reader, which resolves names against
// d_, so bones, slots, skins, constraints and events must be loaded before. Curved timelines share
// one path: sortedKeys orders the keys, addKey stores their values, and readCurves then walks the
// same sorted list, so index k must mean the same key in both. Malformed input throws ShapeError,
// kinds that are not played go to skip(), and finish() comes last, once the timelines are filled.
constexpr size_t kMaxKeys = 100000;

// Removes whole turns, leaving an angle in [-180, 180). For 350 the floor gives 1 and the result
// is -10; for -190 it gives -1 and the result is 170. Exactly 180 becomes -180, so a half turn
// goes clockwise.
float wrap180(float d) {
    return d - 360.f * std::floor((d + 180.f) / 360.f);
}

// The keys of a timeline in time order, each checked to be an object with a sane time.
std::vector<const json*> sortedKeys(const json& keys, const std::string& where) {
    requireArray(keys, where);
    if (keys.size() > kMaxKeys) throw ShapeError(where + ": too many keys");
    // Pointers into the JSON, not copies: they hold only while the document lives and its array is
    // unchanged.
    std::vector<const json*> out;
    for (const json& k : keys) {
        requireObject(k, where + " key");
        const float t = number(k, "time", 0, where);
        if (t < 0) throw ShapeError(where + ": a key before time 0");
        out.push_back(&k);
    }
    // Stable, so keys that share a time keep their order in the file.
    std::stable_sort(out.begin(), out.end(), [&](const json* a, const json* b) {
        return number(*a, "time", 0, where) < number(*b, "time", 0, where);
    });
    return out;
}

// For keys that have been through sortedKeys, which has already checked the time; that is why the
// error text can stay vague.
float timeOf(const json& k) {
    return number(k, "time", 0, "a key");
}

// The index of the constraint of that name.
template <typename List>
size_t indexNamed(const List& list, const std::string& name, const std::string& error) {
    // The first match wins. The caller builds the whole error text, as only it knows which
    // animation and kind of constraint it is reading.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return i;
    throw ShapeError(error);
}

// How one channel is read from a key. The fallback is in the file's units, because the scale
// multiplies whatever value was found, fallback included.
struct ChannelSpec {
    const char* key;     // the member holding the value
    const char* oldKey;  // its older name, or null
    float fallback;
    float scale;
};

}  // namespace

// Sets the curve of each segment from key k to key k + 1. It needs the timeline complete, since it
// reads the time and value of the next key as well. The last key starts no segment, so a curve
// given there is ignored. With progress set, a segment is taken to run from 0 to 1 whatever values
// are stored.
void SkeletonReader::readCurves(const std::vector<const json*>& keys, CurveTimeline& tl,
                                const std::string& where, bool progress) const {
    const size_t channels = tl.channels();
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        const json& key = *keys[k];
        const auto it = key.find("curve");
        // Without a curve nothing is set, and the segment stays as addKey left it.
        if (it == key.end() || it->is_null()) continue;
        if (it->is_string()) {
            if (it->get<std::string>() != "stepped") {
                throw ShapeError(where + ": unknown curve \"" + it->get<std::string>() + "\"");
            }
            // One "stepped" stands for the whole key, so every channel gets it.
            for (size_t c = 0; c < channels; ++c) tl.setCurve(k, c, {Curve::Kind::Stepped});
            continue;
        }
        const float t0 = tl.times()[k], t1 = tl.times()[k + 1];
        // In progress mode the index difference is the value: 0 for key k and 1 for key k + 1.
        const auto valueAt = [&](size_t i, size_t c) {
            return progress ? float(i - k) : tl.value(i, c);
        };
        std::vector<float> p;
        if (it->is_number()) {  // cx1 here, cy1 cx2 cy2 in "c2" .. "c4"
            // Missing members fall back to cy1 = 0, cx2 = 1, cy2 = 1, so a key with only "curve":
            // 0.25 gives 0.25, 0, 1, 1.
            p = {numberAt(*it, where), number(key, "c2", 0, where), number(key, "c3", 1, where),
                 number(key, "c4", 1, where)};
        } else if (it->is_array()) {
            for (const json& v : *it) p.push_back(numberAt(v, where));
        } else {
            throw ShapeError(where + ": bad curve");
        }
        // Before version 4 one set of four numbers serves all channels; from 4 on each channel
        // brings its own four, so a translate key with x and y needs eight. The count is checked
        // here because the loop below indexes p without looking at its size.
        const bool fractions = d_.version_ < 4;
        if (fractions ? p.size() != 4 : p.size() != 4 * channels) {
            throw ShapeError(where + ": a curve of " + std::to_string(p.size()) + " numbers");
        }
        for (size_t c = 0; c < channels; ++c) {
            const float v0 = valueAt(k, c), v1 = valueAt(k + 1, c);
            Curve curve{Curve::Kind::Bezier};
            if (fractions) {
                // Fractions are stretched over the segment: from time 1 to 3 and value 10 to 30,
                // cx1 = 0.25 becomes time 1.5 and cy1 = 0.5 becomes value 20. Only the times are
                // clamped; a value fraction outside 0..1 is kept, which lets a curve overshoot its
                // keys.
                curve.cx1 = t0 + std::clamp(p[0], 0.f, 1.f) * (t1 - t0);
                curve.cy1 = v0 + p[1] * (v1 - v0);
                curve.cx2 = t0 + std::clamp(p[2], 0.f, 1.f) * (t1 - t0);
                curve.cy2 = v0 + p[3] * (v1 - v0);
            } else {
                // The curve's control times must stay within the segment for it to be a function.
                curve.cx1 = std::clamp(p[c * 4], t0, t1);
                curve.cy1 = p[c * 4 + 1];
                curve.cx2 = std::clamp(p[c * 4 + 2], t0, t1);
                curve.cy2 = p[c * 4 + 3];
            }
            tl.setCurve(k, c, curve);
        }
    }
}

void SkeletonReader::readAnimations(const json& root) {
    // A skeleton without animations is valid and simply adds none.
    const json* anims = member(root, "animations", json::value_t::object, "the file");
    if (!anims) return;
    for (const auto& [name, anim] : anims->items()) {
        d_.animations_.push_back(readAnimation(name, anim));
    }
}

Animation SkeletonReader::readAnimation(const std::string& name, const json& anim) {
    const std::string where = "animation \"" + name + "\"";
    requireObject(anim, where);
    Animation a(name);
    if (const json* b = member(anim, "bones", json::value_t::object, where)) {
        readBoneTimelines(a, *b, where);
    }
    if (const json* s = member(anim, "slots", json::value_t::object, where)) {
        readSlotTimelines(a, *s, where);
    }
    // Gets the whole animation, as "ik" and "transform" are two separate members of it.
    readConstraintTimelines(a, anim, where);
    // Deformation sits in "deform" in the older layout and in "attachments" in the newer one, a
    // level deeper. One reader serves both, and the flag tells it about the extra level.
    if (const json* d = member(anim, "deform", json::value_t::object, where)) {
        readDeforms(a, *d, false, where);
    }
    if (const json* d = member(anim, "attachments", json::value_t::object, where)) {
        readDeforms(a, *d, true, where);
    }
    // Both spellings are accepted. Should a file hold both, "draworder" wins, because
    // readDrawOrder replaces what an earlier call stored.
    for (const char* key : {"drawOrder", "draworder"}) {
        if (const json* d = member(anim, key, json::value_t::array, where)) {
            readDrawOrder(a, *d, where);
        }
    }
    if (const json* e = member(anim, "events", json::value_t::array, where)) {
        readEventKeys(a, *e, where);
    }
    for (const char* key : {"path", "paths"}) {
        if (anim.contains(key)) skip("path constraint timelines");
    }
    if (anim.contains("physics")) skip("physics timelines");
    // Must follow all the readers above, as the duration is taken from the timelines they have
    // added.
    a.finish();
    return a;
}

// Driven by a table: each row ties a timeline name to the bone properties it moves and to the
// members its values come from. A new kind of bone timeline with one or two channels needs only a
// new row.
void SkeletonReader::readBoneTimelines(Animation& anim, const json& bones,
                                       const std::string& where) {
    using P = BoneProperty;
    // props and channels run in parallel: channel i of a key drives property i, so both lists need
    // the same length and order.
    struct Kind {
        const char* name;
        std::vector<P> props;
        std::vector<ChannelSpec> channels;
    };
    const float s = scale_;
    // Translations carry the skeleton's scale, while angles and scale factors are taken as they
    // are. Scale channels fall back to 1 and the others to 0, the values that leave the setup pose
    // unchanged.
    const Kind kinds[] = {
        {"rotate", {P::Rotate}, {{"value", "angle", 0, 1}}},
        {"translate", {P::X, P::Y}, {{"x", nullptr, 0, s}, {"y", nullptr, 0, s}}},
        {"translatex", {P::X}, {{"value", nullptr, 0, s}}},
        {"translatey", {P::Y}, {{"value", nullptr, 0, s}}},
        {"scale", {P::ScaleX, P::ScaleY}, {{"x", nullptr, 1, 1}, {"y", nullptr, 1, 1}}},
        {"scalex", {P::ScaleX}, {{"value", nullptr, 1, 1}}},
        {"scaley", {P::ScaleY}, {{"value", nullptr, 1, 1}}},
        {"shear", {P::ShearX, P::ShearY}, {{"x", nullptr, 0, 1}, {"y", nullptr, 0, 1}}},
        {"shearx", {P::ShearX}, {{"value", nullptr, 0, 1}}},
        {"sheary", {P::ShearY}, {{"value", nullptr, 0, 1}}},
    };
    for (const auto& [boneName, timelines] : bones.items()) {
        const std::string at = where + " bone \"" + boneName + "\"";
        const int bone = d_.findBone(boneName);
        if (bone < 0) throw ShapeError(at + ": unknown bone");
        requireObject(timelines, at);
        for (const auto& [kindName, keysJson] : timelines.items()) {
            const Kind* kind = nullptr;
            for (const Kind& k : kinds)
                if (kindName == k.name) kind = &k;
            // Must come before the check for an unknown kind: "inherit" has no row in the table
            // and would be refused there.
            if (kindName == "inherit") {
                skip("bone inherit timelines");
                continue;
            }
            if (!kind) throw ShapeError(at + ": unknown timeline \"" + kindName + "\"");
            const std::string tlWhere = at + " " + kindName;
            const std::vector<const json*> keys = sortedKeys(keysJson, tlWhere);
            BoneTimeline tl{static_cast<size_t>(bone), kind->props,
                            CurveTimeline(kind->channels.size())};
            // The last key's angle after unwrapping, not as the file wrote it, so that turns add
            // up over several keys.
            float previous = 0;
            for (size_t i = 0; i < keys.size(); ++i) {
                // Room for the widest row of the table, two channels; a row with more would write
                // past the end.
                float v[2];
                for (size_t c = 0; c < kind->channels.size(); ++c) {
                    const ChannelSpec& ch = kind->channels[c];
                    // The older name is looked up first and serves as the fallback for the newer
                    // one. So "value" wins over "angle", and the fixed fallback counts only when
                    // both are missing.
                    const float fallback =
                        ch.oldKey ? number(*keys[i], ch.oldKey, ch.fallback, tlWhere) : ch.fallback;
                    v[c] = number(*keys[i], ch.key, fallback, tlWhere) * ch.scale;
                }
                // Older exports turn the short way from key to key.
                if (kind->props[0] == P::Rotate && d_.version_ < 4 && i > 0) {
                    // Keys at 170, -170 and -150 are stored as 170, 190 and 210: the step from 170
                    // to -170 is -340, which wraps to 20. Without this, plain interpolation would
                    // swing back through 0. The first key has nothing before it and stays as
                    // written.
                    v[0] = previous + wrap180(v[0] - previous);
                }
                previous = v[0];
                tl.keys.addKey(timeOf(*keys[i]), v);
            }
            // Runs after the unwrapping above, so older control values, being fractions, are laid
            // between the unwrapped angles.
            readCurves(keys, tl.keys, tlWhere);
            // An empty key list is accepted but leaves no timeline behind.
            if (tl.keys.keyCount() > 0) anim.bones.push_back(std::move(tl));
        }
    }
}

void SkeletonReader::readSlotTimelines(Animation& anim, const json& slots,
                                       const std::string& where) {
    for (const auto& [slotName, timelines] : slots.items()) {
        const std::string at = where + " slot \"" + slotName + "\"";
        const int slotIndex = d_.findSlot(slotName);
        if (slotIndex < 0) throw ShapeError(at + ": unknown slot");
        const size_t slot = static_cast<size_t>(slotIndex);
        requireObject(timelines, at);
        for (const auto& [kind, keysJson] : timelines.items()) {
            const std::string tlWhere = at + " " + kind;
            // Tested before sortedKeys, so the keys of a sequence are not even checked for shape.
            if (kind == "sequence") {
                skip("image sequence timelines");
                continue;
            }
            const std::vector<const json*> keys = sortedKeys(keysJson, tlWhere);
            // Attachment keys have no curve to read, as a name cannot be blended. times and names
            // grow together, and index i in both is one key.
            if (kind == "attachment") {
                AttachmentTimeline tl{slot, {}, {}};
                for (const json* k : keys) {
                    tl.times.push_back(timeOf(*k));
                    tl.names.push_back(text(*k, "name", tlWhere));
                }
                anim.attachments.push_back(std::move(tl));
                continue;
            }
            // Colour: the light colour of two-colour keys is what we draw.
            const bool twoColor = kind == "twoColor" || kind == "rgba2" || kind == "rgb2";
            // channels is what each key stores, dark colour included; first and count say which
            // components of the slot's colour the leading channels stand for. For "alpha", first =
            // 3 makes channel 0 the alpha.
            size_t channels = 0, first = 0, count = 0;
            const char* colorKey = "color";
            if (kind == "color" || kind == "rgba") {
                channels = 4, count = 4;
            } else if (kind == "rgb") {
                channels = 3, count = 3;
            } else if (kind == "alpha") {
                channels = 1, first = 3, count = 1;
            } else if (kind == "twoColor" || kind == "rgba2") {
                // Four light components and three dark ones. The dark ones are stored though not
                // drawn, since a newer curve array has four numbers per channel, 28 here, and
                // readCurves refuses any other count.
                channels = 7, count = 4, colorKey = "light";
            } else if (kind == "rgb2") {
                channels = 6, count = 3, colorKey = "light";
            } else {
                throw ShapeError(at + ": unknown timeline \"" + kind + "\"");
            }
            if (twoColor) skip("dark colours of two-colour tints");
            // Older two-colour keys share one curve; give it the channels of the light part.
            SlotColorTimeline tl{slot, first, count, CurveTimeline(channels)};
            for (const json* k : keys) {
                // Wide enough for the largest kind, seven channels; the timeline has been told how
                // many of them count.
                float v[7] = {1, 1, 1, 1, 0, 0, 0};
                if (kind == "alpha") {
                    v[0] = number(*k, "value", 1, tlWhere);
                } else {
                    const Color4F c = colorOf(*k, colorKey, tlWhere);
                    // Writes all four components even for kinds without alpha. For "rgb2" v[3] is
                    // then overwritten by the dark red, as count is 3 there, so the light colour
                    // has to be written before the dark one.
                    v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                    if (twoColor) {
                        const Color4F dark = colorOf(*k, "dark", tlWhere);
                        v[count] = dark.r, v[count + 1] = dark.g, v[count + 2] = dark.b;
                    }
                }
                tl.keys.addKey(timeOf(*k), v);
            }
            readCurves(keys, tl.keys, tlWhere);
            anim.colors.push_back(std::move(tl));
        }
    }
}

void SkeletonReader::readConstraintTimelines(Animation& anim, const json& a,
                                             const std::string& where) {
    if (const json* iks = member(a, "ik", json::value_t::object, where)) {
        for (const auto& [name, keysJson] : iks->items()) {
            const std::string at = where + " IK \"" + name + "\"";
            const size_t index = indexNamed(d_.iks_, name, at + ": unknown IK constraint");
            const std::vector<const json*> keys = sortedKeys(keysJson, at);
            IkTimeline tl{index, CurveTimeline(2), {}, {}, {}};
            for (const json* k : keys) {
                // Softness is a length, so it is scaled like positions; the mix is a plain factor.
                const float v[2] = {number(*k, "mix", 1, at),
                                    number(*k, "softness", 0, at) * scale_};
                tl.keys.addKey(timeOf(*k), v);
                // The three flags are kept beside the curve keys, one entry per key in the same
                // order, because they switch and are not interpolated.
                tl.bendDirection.push_back(flag(*k, "bendPositive", true, at) ? 1 : -1);
                tl.compress.push_back(flag(*k, "compress", false, at));
                tl.stretch.push_back(flag(*k, "stretch", false, at));
            }
            readCurves(keys, tl.keys, at);
            anim.iks.push_back(std::move(tl));
        }
    }
    if (const json* tcs = member(a, "transform", json::value_t::object, where)) {
        for (const auto& [name, keysJson] : tcs->items()) {
            const std::string at = where + " transform \"" + name + "\"";
            const size_t index =
                indexNamed(d_.transforms_, name, at + ": unknown transform constraint");
            const std::vector<const json*> keys = sortedKeys(keysJson, at);
            TransformTimeline tl{index};
            for (const json* k : keys) {
                // In each of these nested calls the inner one reads the older name, with 1 as its
                // default, and the outer one lets the newer name override it.
                const float rotate = number(*k, "mixRotate", number(*k, "rotateMix", 1, at), at);
                const float x = number(*k, "mixX", number(*k, "translateMix", 1, at), at);
                const float sx = number(*k, "mixScaleX", number(*k, "scaleMix", 1, at), at);
                // The order must match the channels of TransformTimeline: rotate, x, y, scale x,
                // scale y, shear y. mixY falls back to the x found above, so an older
                // "translateMix" of 0.5 gives 0.5 on both axes, and a lone "mixX" of 0.25 sets
                // both to 0.25. Scale works the same way.
                const float v[6] = {rotate,
                                    x,
                                    number(*k, "mixY", x, at),
                                    sx,
                                    number(*k, "mixScaleY", sx, at),
                                    number(*k, "mixShearY", number(*k, "shearMix", 1, at), at)};
                tl.keys.addKey(timeOf(*k), v);
            }
            readCurves(keys, tl.keys, at);
            anim.transforms.push_back(std::move(tl));
        }
    }
}

// Older: {skin: {slot: {attachment: [keys]}}}; newer: {skin: {slot: {attachment: {"deform":
// [keys], "sequence": ...}}}}.
void SkeletonReader::readDeforms(Animation& anim, const json& skins, bool nested,
                                 const std::string& where) {
    for (const auto& [skinName, slots] : skins.items()) {
        const Skin* skin = d_.findSkin(skinName);
        if (!skin) throw ShapeError(where + ": deform of unknown skin \"" + skinName + "\"");
        requireObject(slots, where + " deform");
        for (const auto& [slotName, atts] : slots.items()) {
            const int slotIndex = d_.findSlot(slotName);
            if (slotIndex < 0)
                throw ShapeError(where + ": deform of unknown slot \"" + slotName + "\"");
            const size_t slot = static_cast<size_t>(slotIndex);
            requireObject(atts, where + " deform");
            for (const auto& [attName, value] : atts.items()) {
                const std::string at = where + " deform \"" + attName + "\"";
                const json* keysJson = &value;
                // In the newer layout the value is an object that may hold a sequence, a deform or
                // both; without "deform" there is nothing to add for this attachment.
                if (nested) {
                    requireObject(value, at);
                    if (value.contains("sequence")) skip("image sequence timelines");
                    keysJson = member(value, "deform", json::value_t::array, at);
                    if (!keysJson) continue;
                }
                // Looked up only in the skin named by the file, under slot and name together, as
                // the same name may occur in several slots.
                const auto it = skin->attachments.find({slot, attName});
                if (it == skin->attachments.end() || !it->second) {
                    throw ShapeError(at + ": no such attachment");
                }
                // The timeline keeps this plain pointer, so the attachment has to outlive the
                // animation.
                const Attachment* mesh = it->second;
                if (mesh->kind != AttachmentKind::Mesh || !mesh->shape) {
                    throw ShapeError(at + ": deform of an attachment that is not a mesh");
                }
                // The mesh fixes the length of every key's array, so the arrays of two
                // neighbouring keys can be mixed element by element.
                const size_t length = mesh->shape->deformLength();
                const std::vector<const json*> keys = sortedKeys(*keysJson, at);
                DeformTimeline tl{slot, mesh, CurveTimeline(1), {}};
                for (const json* k : keys) {
                    // The file lists only one run of changed values and the rest stay 0. With
                    // length 8, "offset" 2 and three vertices, elements 2, 3 and 4 are filled. A
                    // key without "vertices" is all zeros, the undeformed mesh.
                    std::vector<float> offsets(length, 0.f);
                    if (const json* verts = member(*k, "vertices", json::value_t::array, at)) {
                        const float start = number(*k, "offset", 0, at);
                        if (start < 0 || start != std::floor(start) ||
                            static_cast<size_t>(start) + verts->size() > length) {
                            throw ShapeError(at + ": offsets beyond the mesh's vertices");
                        }
                        size_t i = static_cast<size_t>(start);
                        for (const json& v : *verts) offsets[i++] = numberAt(v, at) * scale_;
                    }
                    // The channel has no value of its own to store. What matters is the way from
                    // one key to the next, which is why readCurves is called below with progress
                    // set.
                    const float zero = 0;
                    tl.keys.addKey(timeOf(*k), &zero);
                    tl.offsets.push_back(std::move(offsets));
                }
                readCurves(keys, tl.keys, at, true);
                anim.deforms.push_back(std::move(tl));
            }
        }
    }
}

// Each key moves some slots by an offset from their setup place; the others keep their
// order in the places left.
void SkeletonReader::readDrawOrder(Animation& anim, const json& keysJson,
                                   const std::string& where) {
    const std::string at = where + " draw order";
    const std::vector<const json*> keys = sortedKeys(keysJson, at);
    DrawOrderTimeline tl;
    // Every order that is not empty has exactly this many entries, each slot once.
    const size_t n = d_.slots_.size();
    for (const json* k : keys) {
        tl.times.push_back(timeOf(*k));
        const json* offsets = member(*k, "offsets", json::value_t::array, at);
        // A key without offsets goes back to the setup order, stored as an empty list.
        if (!offsets) {
            tl.orders.emplace_back();
            continue;
        }
        // Indexed by place and holding the slot drawn there; -1 marks a place still free.
        std::vector<long> order(n, -1);
        std::vector<size_t> unchanged;
        // The next slot, in setup order, that has not been dealt with yet. It only moves forward.
        size_t original = 0;
        for (const json& o : *offsets) {
            requireObject(o, at + " offset");
            const int slot = d_.findSlot(text(o, "slot", at));
            if (slot < 0) throw ShapeError(at + ": unknown slot \"" + text(o, "slot", at) + "\"");
            // The entries must name slots in setup order. This also refuses a slot listed twice,
            // since original has already passed it.
            if (static_cast<size_t>(slot) < original)
                throw ShapeError(at + ": offsets out of order");
            while (original != static_cast<size_t>(slot)) unchanged.push_back(original++);
            // The offset counts from the slot's setup place: slot 0 with offset 2 goes to place 2.
            const long to =
                static_cast<long>(original) + static_cast<long>(number(o, "offset", 0, at));
            // The range is tested first, because the last test uses the place as an index.
            if (to < 0 || to >= static_cast<long>(n) || order[static_cast<size_t>(to)] != -1) {
                throw ShapeError(at + ": a slot moved outside the list or onto another");
            }
            order[static_cast<size_t>(to)] = static_cast<long>(original++);
        }
        while (original < n) unchanged.push_back(original++);
        // Fills the free places from the back with the unmoved slots, also taken from the back, so
        // their order among themselves is kept. With four slots and slot 0 moved to place 2, place
        // 3 gets slot 3, place 1 slot 2 and place 0 slot 1: the order is 1, 2, 0, 3.
        for (size_t i = n; i-- > 0;) {
            if (order[i] == -1) {
                if (unchanged.empty()) throw ShapeError(at + ": inconsistent offsets");
                order[i] = static_cast<long>(unchanged.back());
                unchanged.pop_back();
            }
        }
        tl.orders.emplace_back(order.begin(), order.end());
    }
    // Keeps the rule of at most one draw order timeline; a second call replaces the first.
    anim.drawOrders.clear();
    anim.drawOrders.push_back(std::move(tl));
}

void SkeletonReader::readEventKeys(Animation& anim, const json& keysJson,
                                   const std::string& where) {
    const std::string at = where + " events";
    // Sorting matters beyond tidiness here: the events of an Animation are promised to be in time
    // order.
    for (const json* k : sortedKeys(keysJson, at)) {
        const std::string name = text(*k, "name", at);
        const EventData* data = nullptr;
        // No early exit, so of several events with the same name the last one is taken. The key
        // refers to the event itself, which d_ owns and must keep alive.
        for (const auto& e : d_.events_)
            if (e->name == name) data = e.get();
        if (!data) throw ShapeError(at + ": unknown event \"" + name + "\"");
        EventKey e;
        e.time = timeOf(*k);
        e.data = data;
        // What a key leaves out, here and in the members below, comes from the event's own
        // defaults.
        e.intValue = static_cast<int>(number(*k, "int", static_cast<float>(data->intValue), at));
        e.floatValue = number(*k, "float", data->floatValue, at);
        e.stringValue = text(*k, "string", at, data->stringValue);
        e.volume = number(*k, "volume", data->volume, at);
        e.balance = number(*k, "balance", data->balance, at);
        anim.events.push_back(std::move(e));
    }
}

}  // namespace eng
