// Skeleton JSON loading with nlohmann-json. Every shape is checked before it is used and any
// surprise becomes an error message: a bad file must never take the game down.
#include "platform/skeleton/skeleton_data.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine.h"
#include "platform/services/asset_limits.h"
#include "platform/services/regular_file.h"

namespace eng {

namespace {

using nlohmann::json;

struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whole file into out; false (why in error) when it is not a regular file of a sane size.
bool readFile(const std::string& path, std::string& out, std::string& error) {
    FileBytes file = readRegularFile(path, kMaxSkeletonFileBytes);
    if (!file.ok) {
        error = file.error;
        return false;
    }
    out = std::move(file.bytes);
    return true;
}

float number(const json& obj, const char* key, float fallback, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw ShapeError(where + ": \"" + key + "\" is not a number");
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) {
        throw ShapeError(where + ": \"" + key + "\" is out of range");
    }
    return static_cast<float>(v);
}

// An optional string member; empty when absent or null.
std::string text(const json& obj, const char* key, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (!it->is_string()) throw ShapeError(where + ": \"" + key + "\" is not a string");
    return it->get<std::string>();
}

// An optional member of the given kind; null when absent.
const json* member(const json& obj, const char* key, json::value_t kind, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (it->type() != kind) {
        throw ShapeError(where + ": \"" + key + "\" has the wrong type");
    }
    return &*it;
}

void requireObject(const json& j, const std::string& where) {
    if (!j.is_object()) throw ShapeError(where + " is not an object");
}

BonePose readPose(const json& obj, float scale, const std::string& where) {
    BonePose p;
    p.x = number(obj, "x", 0, where) * scale;
    p.y = number(obj, "y", 0, where) * scale;
    p.rotation = number(obj, "rotation", 0, where);
    p.scaleX = number(obj, "scaleX", 1, where);
    p.scaleY = number(obj, "scaleY", 1, where);
    return p;
}

std::vector<PairKey> readPairs(const json& keys, float defaultValue, float scale,
                               const std::string& where) {
    if (!keys.is_array()) throw ShapeError(where + " is not an array");
    std::vector<PairKey> out;
    for (const json& k : keys) {
        requireObject(k, where + " key");
        out.push_back(PairKey{number(k, "time", 0, where),
                              number(k, "x", defaultValue, where) * scale,
                              number(k, "y", defaultValue, where) * scale});
    }
    return out;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& jsonText, const Atlas& atlas,
                                                  float scale, std::string& error) {
    if (!std::isfinite(scale)) {
        error = "bad skeleton scale";
        return nullptr;
    }
    try {
        auto data = std::make_shared<SkeletonData>();
        const json root = json::parse(jsonText);
        requireObject(root, "the file");

        const json* bones = member(root, "bones", json::value_t::array, "the file");
        if (!bones || bones->empty()) throw ShapeError("no bones");
        for (const json& b : *bones) {
            requireObject(b, "a bone");
            BoneData bone;
            bone.name = text(b, "name", "a bone");
            const std::string where = "bone \"" + bone.name + "\"";
            if (bone.name.empty()) throw ShapeError("a bone has no name");
            if (data->findBone(bone.name) >= 0) throw ShapeError(where + " is defined twice");
            const std::string parent = text(b, "parent", where);
            if (!parent.empty()) {
                bone.parent = data->findBone(parent);
                if (bone.parent < 0) {
                    throw ShapeError(where + ": parent \"" + parent +
                                     "\" is not defined before it");
                }
            }
            bone.setup = readPose(b, scale, where);
            bone.length = number(b, "length", 0, where) * scale;
            data->bones_.push_back(std::move(bone));
        }

        if (const json* slots = member(root, "slots", json::value_t::array, "the file")) {
            for (const json& s : *slots) {
                requireObject(s, "a slot");
                SlotData slot;
                slot.name = text(s, "name", "a slot");
                const std::string where = "slot \"" + slot.name + "\"";
                if (slot.name.empty()) throw ShapeError("a slot has no name");
                if (data->findSlot(slot.name) >= 0) throw ShapeError(where + " is defined twice");
                const std::string bone = text(s, "bone", where);
                const int boneIndex = data->findBone(bone);
                if (boneIndex < 0) throw ShapeError(where + ": unknown bone \"" + bone + "\"");
                slot.bone = static_cast<size_t>(boneIndex);
                slot.attachment = text(s, "attachment", where);
                data->slots_.push_back(std::move(slot));
            }
        }

        const json* skins = member(root, "skins", json::value_t::object, "the file");
        const json* skin =
            skins ? member(*skins, "default", json::value_t::object, "skins") : nullptr;
        if (skin) {
            for (const auto& [slotName, entries] : skin->items()) {
                const int slotIndex = data->findSlot(slotName);
                if (slotIndex < 0) throw ShapeError("skin: unknown slot \"" + slotName + "\"");
                requireObject(entries, "skin slot \"" + slotName + "\"");
                SlotData& slot = data->slots_[static_cast<size_t>(slotIndex)];
                for (const auto& [name, a] : entries.items()) {
                    const std::string where = "attachment \"" + name + "\"";
                    requireObject(a, where);
                    const std::string type = text(a, "type", where);
                    if (!type.empty() && type != "region") {
                        throw ShapeError(where + ": type \"" + type + "\" is not supported");
                    }
                    const AtlasRegion* region = atlas.findRegion(name);
                    if (!region) throw ShapeError(where + ": no such region in the atlas");
                    RegionAttachment att;
                    att.name = name;
                    att.placement = readPose(a, scale, where);
                    att.width = number(a, "width", region->width, where) * scale;
                    att.height = number(a, "height", region->height, where) * scale;
                    att.page = region->page;
                    const float pageHeight = atlas.pages()[region->page].size.height;
                    // The atlas counts y down from the page's top; textures count up.
                    att.src = Rect(region->x, pageHeight - region->y - region->height,
                                   region->width, region->height);
                    slot.attachments[name] = att;
                }
            }
        }
        for (const SlotData& slot : data->slots_) {
            if (!slot.attachment.empty() && !slot.attachments.count(slot.attachment)) {
                throw ShapeError("slot \"" + slot.name + "\": attachment \"" + slot.attachment +
                                 "\" is not in the skin");
            }
        }

        if (const json* anims = member(root, "animations", json::value_t::object, "the file")) {
            for (const auto& [animName, anim] : anims->items()) {
                const std::string where = "animation \"" + animName + "\"";
                requireObject(anim, where);
                std::vector<BoneTimeline> timelines;
                if (const json* boneTls = member(anim, "bones", json::value_t::object, where)) {
                    for (const auto& [boneName, tl] : boneTls->items()) {
                        const std::string at = where + " bone \"" + boneName + "\"";
                        const int boneIndex = data->findBone(boneName);
                        if (boneIndex < 0) throw ShapeError(at + ": unknown bone");
                        requireObject(tl, at);
                        BoneTimeline timeline;
                        timeline.bone = static_cast<size_t>(boneIndex);
                        if (const json* rot = member(tl, "rotate", json::value_t::array, at)) {
                            for (const json& k : *rot) {
                                requireObject(k, at + " rotate key");
                                timeline.rotate.push_back(
                                    AngleKey{number(k, "time", 0, at), number(k, "angle", 0, at)});
                            }
                        }
                        if (const json* tr = member(tl, "translate", json::value_t::array, at)) {
                            timeline.translate = readPairs(*tr, 0, scale, at + " translate");
                        }
                        if (const json* sc = member(tl, "scale", json::value_t::array, at)) {
                            timeline.scale = readPairs(*sc, 1, 1, at + " scale");
                        }
                        timelines.push_back(std::move(timeline));
                    }
                }
                data->animations_.emplace_back(animName, std::move(timelines));
            }
        }
        return data;
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& jsonFile,
                                                       const std::string& atlasFile, float scale,
                                                       std::string& error) {
    Engine& engine = Engine::current();
    std::string atlasText, jsonText, why;
    if (!readFile(engine.assetPath(atlasFile), atlasText, why)) {
        error = "cannot read " + atlasFile + ": " + why;
        return nullptr;
    }
    if (!readFile(engine.assetPath(jsonFile), jsonText, why)) {
        error = "cannot read " + jsonFile + ": " + why;
        return nullptr;
    }
    std::string atlasError;
    std::optional<Atlas> atlas = Atlas::parse(atlasText, atlasError);
    if (!atlas) {
        error = atlasFile + ": " + atlasError;
        return nullptr;
    }
    std::string jsonError;
    std::shared_ptr<SkeletonData> data = parse(jsonText, *atlas, scale, jsonError);
    if (!data) {
        error = jsonFile + ": " + jsonError;
        return nullptr;
    }
    // Page images sit beside the atlas; only a skeleton that loaded asks for them.
    const size_t slash = atlasFile.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1);
    std::vector<TexturePtr> textures;
    for (const AtlasPage& page : atlas->pages()) {
        textures.push_back(engine.textures().addImage(folder + page.file));
    }
    // A page whose size the atlas leaves out takes its image's.
    for (SlotData& slot : data->slots_) {
        for (auto& [name, att] : slot.attachments) {
            const AtlasRegion* region = atlas->findRegion(name);
            if (region && atlas->pages()[att.page].size.height <= 0) {
                att.src.origin.y = textures[att.page]->size.height - region->y - region->height;
            }
        }
    }
    data->pageTextures_ = std::move(textures);
    return data;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations_) {
        if (a.name() == name) return &a;
    }
    return nullptr;
}

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace eng
