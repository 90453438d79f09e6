// The shared, read-only part of a skeleton: bones with their setup pose, slots in draw order,
// skins of region and mesh attachments placed on atlas regions, IK and transform constraints,
// events and the animations. Loaded from a skeleton ".json" (the editor's 3.x and 4.x exports,
// and our own asset generator's files) and its ".atlas"; several skeleton nodes share one.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/texture.h"
#include "platform/core/types.h"
#include "platform/render/renderer.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/atlas.h"

namespace eng {

// What a bone takes on from its parent besides its position.
enum class Inherit {
    Normal,
    OnlyTranslation,
    NoRotationOrReflection,
    NoScale,
    NoScaleOrReflection
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always before this one; -1 for a root
    BonePose setup;
    float length = 0;  // skeleton units; IK reaches with it
    Inherit inherit = Inherit::Normal;
};

// The vertices and triangles of a mesh, shared with the linked meshes that reuse them.
struct MeshShape {
    size_t vertexCount = 0;
    bool weighted = false;
    // Unweighted: x, y per vertex in the slot bone's space. Weighted: per vertex and each of
    // its bones, x, y in that bone's space and the weight.
    std::vector<float> vertices;
    // Weighted only: per vertex, its number of bones, then their indices.
    std::vector<int> bones;
    std::vector<uint16_t> triangles;
    std::vector<Vec2> regionUVs;  // per vertex, 0..1 across the image, y down
    // Numbers a deform key holds: x, y per vertex (unweighted) or per bone entry (weighted).
    size_t deformLength() const { return weighted ? vertices.size() / 3 * 2 : vertices.size(); }
};

enum class AttachmentKind { Region, Mesh };

struct Attachment {
    std::string name;  // as its skin calls it
    AttachmentKind kind = AttachmentKind::Region;
    size_t page = 0;  // atlas page holding the image
    Color4F color;
    // Region: the image's rectangle in the attachment's own space (transparent border
    // stripped), that space in the bone's, and the part of the page it shows.
    AffineTransform placement;  // attachment space -> bone space
    Rect quad;
    Rect src;          // page pixels from the page's top-left corner: the region's footprint
    int rotation = 0;  // degrees the packer turned the image counter-clockwise on the page
    // Mesh.
    std::shared_ptr<const MeshShape> shape;
    std::vector<Vec2> uvs;  // per vertex: page pixels from the page's top-left corner
    // The attachment whose deform keys apply to this one: itself, or a linked mesh's parent.
    const Attachment* deformSource = nullptr;
};

struct SlotData {
    std::string name;
    size_t bone = 0;
    std::string attachment;  // shown in the setup pose; empty: none
    Color4F color;
    BlendMode blend = BlendMode::Normal;
};

struct Skin {
    std::string name;
    // (slot, name) -> attachment; null for one that exists but is not drawn (a bounding box,
    // a path, a point, a clipping area).
    std::map<std::pair<size_t, std::string>, const Attachment*> attachments;
    std::set<size_t> ikConstraints, transformConstraints;  // the skin-only ones it brings
};

struct IkConstraintData {
    std::string name;
    int order = 0;
    std::vector<size_t> bones;  // one, or a parent and its child
    size_t target = 0;
    IkPose setup;
    bool uniform = false;
    bool skinRequired = false;
};

struct TransformConstraintData {
    std::string name;
    int order = 0;
    std::vector<size_t> bones;
    size_t target = 0;
    TransformMix setup;
    // Added to the target's values: degrees, skeleton units, scale, degrees.
    float offsetRotation = 0, offsetX = 0, offsetY = 0;
    float offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool local = false, relative = false;
    bool skinRequired = false;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue, audio;
    float volume = 1, balance = 0;
};

// A constraint in the order they are applied.
struct ConstraintRef {
    enum class Kind { Ik, Transform } kind;
    size_t index;
};

class SkeletonData {
  public:
    // Reads the two asset files (names relative to the asset root) and the atlas pages'
    // textures. Null with error filled when a file is missing or malformed. skipped is filled
    // with what the file holds that is not drawn or not applied (one line, "" when nothing).
    static std::shared_ptr<const SkeletonData> load(const std::string& jsonFile,
                                                    const std::string& atlasFile, float scale,
                                                    std::string& error,
                                                    std::string* skipped = nullptr);
    // The parsing part of load, without files or textures. Source rectangles use the page
    // sizes the atlas gives (load fills in the missing ones from the page images).
    static std::shared_ptr<SkeletonData> parse(const std::string& jsonText, const Atlas& atlas,
                                               float scale, std::string& error,
                                               std::string* skipped = nullptr);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<IkConstraintData>& ikConstraints() const { return iks_; }
    const std::vector<TransformConstraintData>& transformConstraints() const { return transforms_; }
    const std::vector<ConstraintRef>& constraintOrder() const { return order_; }
    const std::vector<Animation>& animations() const { return animations_; }
    const std::vector<TexturePtr>& pageTextures() const { return pageTextures_; }
    const std::vector<Size>& pageSizes() const { return pageSizes_; }
    // Major version of the export format (3 or 4; 3 for files that do not say).
    int formatVersion() const { return version_; }
    const Animation* findAnimation(const std::string& name) const;
    int findBone(const std::string& name) const;  // -1 when there is none
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Skin* defaultSkin() const { return skins_.empty() ? nullptr : &skins_.front(); }

  private:
    friend class SkeletonReader;
    // Appends, keeping the name indexes (names are looked up for every reference in the file,
    // so a search through the list would make loading quadratic).
    void addBone(BoneData bone);
    void addSlot(SlotData slot);

    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::unordered_map<std::string, int> boneIndex_, slotIndex_;
    std::vector<Skin> skins_;  // the default skin first (possibly empty)
    std::vector<std::unique_ptr<Attachment>> attachments_;
    std::vector<IkConstraintData> iks_;
    std::vector<TransformConstraintData> transforms_;
    std::vector<ConstraintRef> order_;
    std::vector<std::unique_ptr<EventData>> events_;
    std::vector<Animation> animations_;
    std::vector<TexturePtr> pageTextures_;
    std::vector<Size> pageSizes_;
    int version_ = 3;
};

}  // namespace eng
