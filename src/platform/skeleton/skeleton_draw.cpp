// Attachment geometry and drawing. Regions go through the renderer's image path (a rotated,
// scaled rectangle is SDL's fast copy); a region the packer turned is drawn turned back.
// Meshes are posed here each time they are drawn or measured: weighted vertices are the sum
// of their bones' placements times the weights, deform offsets added first.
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

bool SkeletonNode::attachmentVertices(size_t slot, const Attachment& att,
                                      std::vector<Vec2>& out) const {
    out.clear();
    if (att.kind == AttachmentKind::Region) {
        const AffineTransform m = bones_[data_->slots()[slot].bone].world.concat(att.placement);
        const Rect& q = att.quad;
        for (const Vec2 c : {Vec2(q.minX(), q.minY()), Vec2(q.maxX(), q.minY()),
                             Vec2(q.maxX(), q.maxY()), Vec2(q.minX(), q.maxY())}) {
            out.push_back(m.apply(c));
        }
        return true;
    }
    if (!att.shape) return false;
    out.resize(att.shape->vertexCount);
    poseMesh(slot, *att.shape, [&out](size_t i, Vec2 p) { out[i] = p; });
    return true;
}

std::vector<Vec2> SkeletonNode::getAttachmentVertices(const std::string& slot) const {
    std::vector<Vec2> out;
    const int i = data_ ? data_->findSlot(slot) : -1;
    if (i >= 0 && shown_[static_cast<size_t>(i)]) {
        attachmentVertices(static_cast<size_t>(i), *shown_[static_cast<size_t>(i)], out);
    }
    return out;
}

Rect SkeletonNode::getBoundingBox() const {
    const AffineTransform toParent = nodeToParentTransform();
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (size_t i = 0; i < shown_.size(); ++i) {
        if (!shown_[i] || !attachmentVertices(i, *shown_[i], vertexScratch_)) continue;
        for (const Vec2 v : vertexScratch_) {
            const Vec2 p = toParent.apply(v);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            any = true;
        }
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
        if (!att->shape) continue;
        meshScratch_.resize(att->shape->vertexCount);
        const Vec2* uvs = att->uvs.data();
        TexturedVertex* out = meshScratch_.data();
        poseMesh(i, *att->shape, [out, uvs, pageHeight](size_t k, Vec2 p) {
            out[k] = {p, {uvs[k].x, pageHeight - uvs[k].y}};
        });
        params.toWorld = toWorld;
        const std::vector<uint16_t>& tris = att->shape->triangles;
        renderer.drawTriangles(page, meshScratch_.data(), meshScratch_.size(), tris.data(),
                               tris.size(), params);
    }
}

}  // namespace eng
