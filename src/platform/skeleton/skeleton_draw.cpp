// Attachment geometry and drawing. Regions go through the renderer's image path (a rotated,
// scaled rectangle is SDL's fast copy); a region the packer turned is drawn turned back.
// Meshes are posed whenever their bones, deform offsets or attachments change (weighted
// vertices are the sum of their bones' placements times the weights, deform offsets added
// first) and kept for drawing and boxes, which only read them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/renderer.h"
#include "platform/skeleton/bone_math.h"
#include "platform/skeleton/skeleton_node.h"

namespace eng {

namespace {

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Turns the page's footprint back by the packer's rotation, about the quad's centre.
AffineTransform unturn(const Rect& quad, int rotation) {
    const float r = -static_cast<float>(rotation) * bone_math::kDegToRad;
    const float cs = std::round(std::cos(r)), sn = std::round(std::sin(r));
    return {cs, sn, -sn, cs, quad.midX(), quad.midY()};
}

// The footprint's rectangle in the turned frame: the quad with its sides swapped when turned
// sideways.
Rect footprintQuad(const Rect& quad, int rotation) {
    const bool sideways = rotation == 90 || rotation == 270;
    const float w = sideways ? quad.size.height : quad.size.width;
    const float h = sideways ? quad.size.width : quad.size.height;
    return Rect(-w * 0.5f, -h * 0.5f, w, h);
}

}  // namespace

AffineTransform SkeletonNode::regionTransform(size_t slot, const Attachment& att) const {
    const size_t bone = data_->slots()[slot].bone;
    return bones_[bone].world.concat(att.placement).concat(unturn(att.quad, att.rotation));
}

// Calls out(i, p) with each vertex of a mesh posed in the node's space.
template <typename Out>
void SkeletonNode::poseMesh(size_t slot, const MeshShape& shape, Out&& out) const {
    const std::vector<float>& deform = state_.deform[slot];
    const bool deformed = deform.size() == shape.deformLength();
    const float* v = shape.vertices.data();
    if (!shape.weighted) {
        const AffineTransform& m = bones_[data_->slots()[slot].bone].world;
        for (size_t i = 0; i < shape.vertexCount; ++i) {
            float x = v[i * 2], y = v[i * 2 + 1];
            if (deformed) x += deform[i * 2], y += deform[i * 2 + 1];
            out(i, Vec2(m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty));
        }
        return;
    }
    const int* bones = shape.bones.data();
    const float* d = deformed ? deform.data() : nullptr;
    for (size_t i = 0; i < shape.vertexCount; ++i) {
        const int count = *bones++;
        float sx = 0, sy = 0;
        for (int k = 0; k < count; ++k, v += 3) {
            const AffineTransform& m = bones_[static_cast<size_t>(*bones++)].world;
            float x = v[0], y = v[1];
            if (d) x += d[0], y += d[1], d += 2;
            sx += (m.a * x + m.c * y + m.tx) * v[2];
            sy += (m.b * x + m.d * y + m.ty) * v[2];
        }
        out(i, Vec2(sx, sy));
    }
}

void SkeletonNode::poseMeshes() {
    for (size_t i = 0; i < posed_.size(); ++i) poseSlotMesh(i);
}

void SkeletonNode::poseSlotMesh(size_t slot) {
    PosedMesh& posed = posed_[slot];
    const Attachment* att = shown_[slot];
    if (!att || att->kind != AttachmentKind::Mesh || !att->shape) {
        posed.attachment = nullptr;
        posed.vertices.clear();
        return;
    }
    if (posed.attachment != att) {
        // Texture coordinates change only with the attachment: the atlas counts y down from
        // the page's top, textures count up.
        const auto& pages = data_->pageSizes();
        const float pageHeight = att->page < pages.size() ? pages[att->page].height : 0.f;
        posed.vertices.resize(att->shape->vertexCount);
        for (size_t k = 0; k < posed.vertices.size(); ++k)
            posed.vertices[k].uv = {att->uvs[k].x, pageHeight - att->uvs[k].y};
        posed.attachment = att;
    }
    TexturedVertex* out = posed.vertices.data();
    poseMesh(slot, *att->shape, [out](size_t k, Vec2 p) { out[k].pos = p; });
}

template <typename F>
bool SkeletonNode::forEachVertex(size_t slot, F&& f) const {
    const Attachment* att = shown_[slot];
    if (!att) return false;
    if (att->kind == AttachmentKind::Region) {
        const AffineTransform m = bones_[data_->slots()[slot].bone].world.concat(att->placement);
        const Rect& q = att->quad;
        for (const Vec2 c : {Vec2(q.minX(), q.minY()), Vec2(q.maxX(), q.minY()),
                             Vec2(q.maxX(), q.maxY()), Vec2(q.minX(), q.maxY())}) {
            f(m.apply(c));
        }
        return true;
    }
    const PosedMesh& posed = posed_[slot];
    if (posed.attachment != att) return false;
    for (const TexturedVertex& v : posed.vertices) f(v.pos);
    return true;
}

std::vector<Vec2> SkeletonNode::getAttachmentVertices(const std::string& slot) const {
    std::vector<Vec2> out;
    const int i = data_ ? data_->findSlot(slot) : -1;
    if (i >= 0) forEachVertex(static_cast<size_t>(i), [&out](Vec2 p) { out.push_back(p); });
    return out;
}

Rect SkeletonNode::getBoundingBox() const {
    const AffineTransform toParent = nodeToParentTransform();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (size_t i = 0; i < shown_.size(); ++i) {
        forEachVertex(i, [&](Vec2 v) {
            const Vec2 p = toParent.apply(v);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            any = true;
        });
    }
    if (!any) {
        const Vec2 at = toParent.apply({0.f, 0.f});
        return Rect(at.x, at.y, 0.f, 0.f);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void SkeletonNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!data_) return;
    const auto& pages = data_->pageTextures();
    const Color3B tint = getColor();
    const float alpha = getOpacity() / 255.f;
    for (const size_t i : state_.drawOrder) {
        const Attachment* att = shown_[i];
        if (!att || att->page >= pages.size() || !pages[att->page]) continue;
        const Texture& page = *pages[att->page];
        const float pageHeight = data_->pageSizes()[att->page].height;
        const Color4F& slot = state_.slotColors[i];
        DrawParams params;
        params.opacity = toByte(slot.a * att->color.a * alpha);
        if (params.opacity == 0) continue;
        params.tint = {toByte(slot.r * att->color.r * tint.r / 255.f),
                       toByte(slot.g * att->color.g * tint.g / 255.f),
                       toByte(slot.b * att->color.b * tint.b / 255.f)};
        params.blend = data_->slots()[i].blend;
        if (att->kind == AttachmentKind::Region) {
            params.toWorld = toWorld.concat(regionTransform(i, *att));
            // The atlas counts y down from the page's top; textures count up.
            const Rect src(att->src.origin.x, pageHeight - att->src.maxY(), att->src.size.width,
                           att->src.size.height);
            renderer.drawTexture(page, src, footprintQuad(att->quad, att->rotation), params);
            continue;
        }
        // Posed with the bones: drawing only hands the vertices on.
        const PosedMesh& mesh = posed_[i];
        if (mesh.attachment != att) continue;
        params.toWorld = toWorld;
        const std::vector<uint16_t>& tris = att->shape->triangles;
        renderer.drawTriangles(page, mesh.vertices.data(), mesh.vertices.size(), tris.data(),
                               tris.size(), params);
    }
}

}  // namespace eng
