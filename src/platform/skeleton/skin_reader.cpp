// Skins and their attachments. Older exports write the skins as an object of skin name to
// slots, newer ones as a list of {name, attachments, bones, ik, transform}. Region and mesh
// attachments are placed on their atlas regions here, the packer's turn and stripped border
// included; linked meshes are joined to their parents once every skin is read.
#include <algorithm>
#include <cmath>

#include "platform/skeleton/json_fields.h"
#include "platform/skeleton/skeleton_reader.h"

namespace eng {

using namespace skeleton_json;

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr size_t kMaxVertices = 65535;  // indices are 16-bit

// Scales first, then turns, then moves. The first pair is where the x axis lands and the second
// where the y axis lands: with 90 degrees, sx 2 and sy 1 they are (0, 2) and (-1, 0).
AffineTransform placementOf(float x, float y, float degrees, float sx, float sy) {
    const float r = degrees * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// Null means the type is not one of those skipped on purpose. The caller then either reads it or
// refuses it as unsupported.
const char* skipName(const std::string& type) {
    if (type == "boundingbox") return "bounding box attachments";
    if (type == "path") return "path attachments";
    if (type == "point") return "point attachments";
    if (type == "clipping") return "clipping attachments";
    return nullptr;
}

std::vector<float> numbers(const json& list, const std::string& where) {
    requireArray(list, where);
    std::vector<float> out;
    out.reserve(list.size());
    for (const json& v : list) out.push_back(numberAt(v, where));
    return out;
}

}  // namespace

void SkeletonReader::readSkins(const json& root) {
    // The default skin is created first, even when the file has no skins, because readSkin reaches
    // it as the front of the list.
    d_.skins_.push_back(Skin{"default", {}, {}, {}});
    const auto it = root.find("skins");
    if (it != root.end() && !it->is_null()) {
        if (it->is_object()) {
            for (const auto& [name, slots] : it->items()) readSkin(name, slots, nullptr);
        } else if (it->is_array()) {
            for (const json& s : *it) {
                requireObject(s, "a skin");
                const std::string name = text(s, "name", "a skin");
                if (name.empty()) throw ShapeError("a skin has no name");
                const json* atts = member(s, "attachments", json::value_t::object, name);
                // A skin without attachments is still registered with an empty object, since it
                // may exist just to switch constraints on. The entry itself is passed along for
                // those lists; the older object form has none and passes null.
                readSkin(name, atts ? *atts : json::object(), &s);
            }
        } else {
            throw ShapeError("the file: \"skins\" has the wrong type");
        }
    }
    // Has to wait until every skin is read, as a linked mesh may name a parent in a skin that
    // comes later.
    linkMeshes();
    for (const SlotData& slot : d_.slots_) {
        if (slot.attachment.empty()) continue;
        const size_t index = static_cast<size_t>(d_.findSlot(slot.name));
        // One skin having the name is enough, not necessarily the default one. The test looks at
        // the key and not the pointer, so a slot whose setup attachment is of a skipped type
        // passes too.
        const bool found = std::any_of(d_.skins_.begin(), d_.skins_.end(), [&](const Skin& s) {
            return s.attachments.count({index, slot.attachment}) != 0;
        });
        if (!found) {
            throw ShapeError("slot \"" + slot.name + "\": attachment \"" + slot.attachment +
                             "\" is not in the skin");
        }
    }
}

void SkeletonReader::readSkin(const std::string& name, const json& slots, const json* extras) {
    const std::string where = "skin \"" + name + "\"";
    requireObject(slots, where);
    // "default" is exempt because readSkins has already made it; its entries are added to that
    // skin. Any other name may appear once.
    if (name != "default" && d_.findSkin(name)) throw ShapeError(where + " is defined twice");
    if (name != "default") d_.skins_.push_back(Skin{name, {}, {}, {}});
    // This reference points into a vector, so nothing may be added to d_.skins_ while it is in
    // use.
    Skin& skin = name == "default" ? d_.skins_.front() : d_.skins_.back();
    for (const auto& [slotName, entries] : slots.items()) {
        const int slot = d_.findSlot(slotName);
        if (slot < 0) throw ShapeError("skin: unknown slot \"" + slotName + "\"");
        requireObject(entries, where + " slot \"" + slotName + "\"");
        for (const auto& [attName, a] : entries.items()) {
            readAttachment(skin, static_cast<size_t>(slot), attName, a);
        }
    }
    if (!extras) return;
    // Constraints that only apply while this skin is on.
    const auto names = [&](const char* key, auto&& fn) {
        if (const json* list = member(*extras, key, json::value_t::array, where)) {
            for (const json& n : *list) {
                if (!n.is_string()) throw ShapeError(where + ": \"" + key + "\" holds a non-name");
                fn(n.get<std::string>());
            }
        }
    };
    // Stores positions in d_.iks_, so the constraints must have been read before the skins. If
    // several constraints share the name, all of them are taken.
    names("ik", [&](const std::string& n) {
        for (size_t i = 0; i < d_.iks_.size(); ++i)
            if (d_.iks_[i].name == n) skin.ikConstraints.insert(i);
    });
    names("transform", [&](const std::string& n) {
        for (size_t i = 0; i < d_.transforms_.size(); ++i)
            if (d_.transforms_[i].name == n) skin.transformConstraints.insert(i);
    });
}

const AtlasRegion& SkeletonReader::regionFor(const json& a, const std::string& name,
                                             const std::string& where) {
    // "path" comes first, then "name", then the attachment's own key in the skin. The returned
    // reference belongs to the atlas, and links_ keeps its address until linkMeshes has run.
    const std::string path = text(a, "path", where, text(a, "name", where, name));
    const AtlasRegion* region = atlas_.findRegion(path);
    if (!region) throw ShapeError(where + ": no such region in the atlas (\"" + path + "\")");
    return *region;
}

// uvs are fractions of the original image, y down; the page holds the packed part of it,
// turned counter-clockwise by the region's rotation.
void SkeletonReader::placeUVs(Attachment& att, const AtlasRegion& r) const {
    att.uvs.clear();
    const float w = r.width, h = r.height;
    for (const Vec2 uv : att.shape->regionUVs) {
        // Moves from the original image to the packed part by taking off the stripped left border.
        // With an original width of 100 and offsetX 10, a uv.x of 0.5 gives 50 - 10 = 40.
        const float px = uv.x * r.originalWidth - r.offsetX;
        // offsetY counts from the bottom while uvs run down, so the border to take off is the one
        // at the top. With an original height of 100, h 60 and offsetY 10, the top border is 30,
        // and a uv.y of 0.5 gives 50 - 30 = 20.
        const float py = uv.y * r.originalHeight - (r.originalHeight - h - r.offsetY);
        Vec2 f;
        // w and h are the sizes before turning. For a 40 by 20 part turned by 90, the top left
        // corner (0, 0) goes to (0, 40), the bottom left of the 20 by 40 block on the page.
        switch (r.rotation) {
            case 90:
                f = {py, w - px};
                break;
            case 180:
                f = {w - px, h - py};
                break;
            case 270:
                f = {h - py, px};
                break;
            default:
                f = {px, py};
        }
        att.uvs.push_back({r.x + f.x, r.y + f.y});
    }
}

void SkeletonReader::readAttachment(Skin& skin, size_t slot, const std::string& name,
                                    const json& a) {
    const std::string where = "attachment \"" + name + "\"";
    requireObject(a, where);
    const std::string type = text(a, "type", where, "region");
    if (const char* skipped = skipName(type)) {
        skip(skipped);
        // The null entry keeps the name known to the skin although there is nothing to draw.
        // linkMeshes checks for it, so such an entry cannot serve as a parent mesh.
        skin.attachments[{slot, name}] = nullptr;
        return;
    }
    const bool mesh = type == "mesh" || type == "skinnedmesh" || type == "weightedmesh";
    if (type != "region" && !mesh && type != "linkedmesh") {
        throw ShapeError(where + ": type \"" + type + "\" is not supported");
    }
    if (a.contains("sequence")) skip("image sequences (the first image is shown)");
    const AtlasRegion& region = regionFor(a, name, where);
    auto att = std::make_unique<Attachment>();
    att->name = name;
    att->page = region.page;
    att->color = colorOf(a, "color", where);
    // An attachment starts as its own deform source; linkMeshes may later point a linked mesh at
    // its parent's.
    att->deformSource = att.get();
    att->src = region.footprint();
    att->rotation = region.rotation;
    if (type == "region") {
        const float width = number(a, "width", region.originalWidth, where) * scale_;
        const float height = number(a, "height", region.originalHeight, where) * scale_;
        att->placement =
            placementOf(number(a, "x", 0, where) * scale_, number(a, "y", 0, where) * scale_,
                        number(a, "rotation", 0, where), number(a, "scaleX", 1, where),
                        number(a, "scaleY", 1, where));
        // Units per original image pixel, with scale_ already in width and height. The zero test
        // avoids dividing by an empty region's size.
        const float kx = region.originalWidth > 0 ? width / region.originalWidth : 0;
        const float ky = region.originalHeight > 0 ? height / region.originalHeight : 0;
        // The placed size covers the original image, centred on the origin, and the quad is just
        // the packed part of it. With original width 100, width 50, offsetX 10 and region width
        // 80, kx is 0.5, the left edge is -25 + 5 = -20 and the quad is 40 wide.
        att->quad = Rect(-width * 0.5f + region.offsetX * kx, -height * 0.5f + region.offsetY * ky,
                         region.width * kx, region.height * ky);
    } else if (type == "linkedmesh") {
        att->kind = AttachmentKind::Mesh;
        const bool inherit =
            flag(a, "timelines", flag(a, "deform", true, where), where);  // newer, older name
        // The shape stays null until linkMeshes joins it, and that null is how other links see
        // that this mesh is still waiting. The parent is looked up in the same slot, in the
        // "default" skin unless another is named.
        links_.push_back({att.get(), slot, text(a, "skin", where, "default"),
                          text(a, "parent", where), inherit, &region, where});
        if (links_.back().parent.empty()) throw ShapeError(where + ": linked mesh without parent");
    } else {
        att->kind = AttachmentKind::Mesh;
        auto shape = std::make_shared<MeshShape>();
        const json* uvList = member(a, "uvs", json::value_t::array, where);
        const json* triList = member(a, "triangles", json::value_t::array, where);
        const json* vertList = member(a, "vertices", json::value_t::array, where);
        if (!uvList || !triList || !vertList) throw ShapeError(where + ": mesh without its lists");
        const std::vector<float> uvs = numbers(*uvList, where + " uvs");
        // The limit keeps the highest possible index at 65534, so the 16-bit cast of the triangle
        // indices below cannot wrap.
        if (uvs.size() % 2 != 0 || uvs.size() / 2 > kMaxVertices) {
            throw ShapeError(where + ": bad uvs");
        }
        shape->vertexCount = uvs.size() / 2;
        for (size_t i = 0; i < uvs.size(); i += 2) shape->regionUVs.push_back({uvs[i], uvs[i + 1]});
        for (const float t : numbers(*triList, where + " triangles")) {
            // Indices arrive as floats, so range and wholeness are checked before the cast.
            if (t < 0 || t >= static_cast<float>(shape->vertexCount) || t != std::floor(t)) {
                throw ShapeError(where + ": a triangle names a vertex it does not have");
            }
            shape->triangles.push_back(static_cast<uint16_t>(t));
        }
        if (shape->triangles.size() % 3 != 0) throw ShapeError(where + ": bad triangles");
        const std::vector<float> v = numbers(*vertList, where + " vertices");
        // Equal lengths mean plain x, y pairs. The weighted form needs at least five numbers per
        // vertex (a count and one group of four) against two uvs, so the two forms cannot be
        // confused.
        if (v.size() == uvs.size()) {
            shape->vertices = v;
            for (float& x : shape->vertices) x *= scale_;
        } else {
            // Per vertex: how many bones, then for each the bone, x, y and weight.
            shape->weighted = true;
            size_t at = 0;
            for (size_t n = 0; n < shape->vertexCount; ++n) {
                if (at >= v.size()) throw ShapeError(where + ": weighted vertices end early");
                const float count = v[at++];
                // The whole group must fit in what is left of the list before any of it is read,
                // so the inner loop needs no bounds check.
                if (count < 1 || count > 64 || count != std::floor(count) ||
                    at + static_cast<size_t>(count) * 4 > v.size()) {
                    throw ShapeError(where + ": bad weighted vertex");
                }
                // Counts and bone indices go to one list, and x, y and weight to the other. A
                // vertex on bones 3 and 5 uses nine numbers and adds 2, 3, 5 to bones and six
                // floats to vertices. Only x and y are scaled, as the weight is a share.
                shape->bones.push_back(static_cast<int>(count));
                for (int b = 0; b < static_cast<int>(count); ++b, at += 4) {
                    const float bone = v[at];
                    if (bone < 0 || bone >= static_cast<float>(d_.bones_.size()) ||
                        bone != std::floor(bone)) {
                        throw ShapeError(where + ": a weight names a bone that does not exist");
                    }
                    shape->bones.push_back(static_cast<int>(bone));
                    shape->vertices.insert(shape->vertices.end(),
                                           {v[at + 1] * scale_, v[at + 2] * scale_, v[at + 3]});
                }
            }
            if (at != v.size()) throw ShapeError(where + ": weighted vertices do not match uvs");
        }
        att->shape = std::move(shape);
        placeUVs(*att, region);
    }
    // The skin holds a plain pointer; d_.attachments_ owns the object. Moving the unique_ptr
    // leaves the address unchanged, so this pointer, deformSource and the one in links_ stay
    // valid.
    skin.attachments[{slot, name}] = att.get();
    d_.attachments_.push_back(std::move(att));
}

void SkeletonReader::linkMeshes() {
    // A linked mesh may name another linked mesh: join in rounds until nothing is left.
    while (!links_.empty()) {
        bool progress = false;
        // i advances only past a link that must wait, because erasing moves the next link into the
        // same place.
        for (size_t i = 0; i < links_.size();) {
            const PendingLink& l = links_[i];
            const Skin* skin = d_.findSkin(l.skin);
            if (!skin) throw ShapeError(l.where + ": unknown skin \"" + l.skin + "\"");
            const auto it = skin->attachments.find({l.slot, l.parent});
            if (it == skin->attachments.end() || !it->second ||
                it->second->kind != AttachmentKind::Mesh) {
                throw ShapeError(l.where + ": parent mesh \"" + l.parent + "\" not found");
            }
            const Attachment* parent = it->second;
            if (!parent->shape) {
                ++i;  // its parent is itself still waiting
                continue;
            }
            l.mesh->shape = parent->shape;
            // A parent that has a shape also has its final deformSource, so a chain resolves to
            // its far end: if C inherits from B and B from mesh A, both get A. Without inheritance
            // the mesh keeps its own deform.
            l.mesh->deformSource = l.inheritDeform ? parent->deformSource : l.mesh;
            // The shape is shared, but each linked mesh sits on its own atlas region and needs its
            // own page coordinates. This must come before the erase, which leaves `l` referring to
            // another link or to none.
            placeUVs(*l.mesh, *l.region);
            links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
            progress = true;
        }
        // Every round that goes on removes at least one link, so the loop ends. A round that joins
        // nothing means the remaining links wait on each other, as when A names B and B names A,
        // or a mesh names itself.
        if (!progress) throw ShapeError("linked meshes form a loop");
    }
}

}  // namespace eng
