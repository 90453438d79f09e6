// Node quads and meshes as SDL calls. Texture state is part of each call (set only when it
// changes when the call is made), opaque images are copied with blending off.
#include "platform/render/sdl/command_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng::sdl {

namespace {

// A copy whose temporary images (copyTemporaryPixels) would take more than this many outputs'
// worth of pixels goes through triangles clipped to the output instead, which need none: no
// frame then takes more than a few times the output's own memory, whatever an image's shape.
constexpr double kMaxCopyTemporaryOutputs = 2.0;

struct Corners {
    float minX, minY, maxX, maxY;
};

Corners boundsOf(const QuadPlacement& q) {
    Corners b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const Vec2& p : q.corners) {
        b.minX = std::min(b.minX, p.x), b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y), b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

bool offScreen(const QuadPlacement& q, const Pass& pass) {
    const Corners b = boundsOf(q);
    return b.maxX < 0 || b.maxY < 0 || b.minX > pass.width || b.minY > pass.height;
}

// The quad's bounding box cut to the output (empty when it is off the output).
Rect visibleBox(const QuadPlacement& q, const Pass& pass) {
    const Corners b = boundsOf(q);
    const float minX = std::max(b.minX, 0.f), minY = std::max(b.minY, 0.f);
    const float maxX = std::min(b.maxX, pass.width), maxY = std::min(b.maxY, pass.height);
    return Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
}

}  // namespace

SDL_BlendMode sdlBlend(BlendMode mode, bool opaque) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Normal:
            break;
    }
    return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

bool CommandBuilder::quad(FrameCommands& out, TextureSlot& slot, const SrcRect& src,
                          const Rect& dst, const DrawParams& params, const Pass& pass) {
    if (src.w <= 0 || src.h <= 0) return false;
    const AffineTransform toPixels = pass.view.concat(params.toWorld);
    const QuadPlacement q = placeQuad(toPixels, dst, params.flipX, params.flipY);
    if (q.empty || offScreen(q, pass)) return false;
    const Corners b = boundsOf(q);
    const bool opaque = !slot.hasAlpha && params.opacity == 255;
    const bool covers = opaque && params.blend == BlendMode::Normal && q.rectangular &&
                        q.angle == 0.0 && b.minX <= 0 && b.minY <= 0 && b.maxX >= pass.width &&
                        b.maxY >= pass.height;
    if (!q.rectangular || copyTemporaryPixels(q, src.w, src.h, pass.width, pass.height) >
                              kMaxCopyTemporaryOutputs * pass.width * pass.height) {
        triangles(out, slot, src, q, params, pass);
        return covers;
    }
    DrawCommand c;
    c.slot = &slot;
    c.pixels = slot.pixels;
    c.blend = sdlBlend(params.blend, opaque);
    c.r = params.tint.r, c.g = params.tint.g, c.b = params.tint.b, c.a = params.opacity;
    c.src = {static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
             std::max(1, static_cast<int>(std::lround(src.w))),
             std::max(1, static_cast<int>(std::lround(src.h)))};
    c.dst = {q.centerX - q.width * 0.5f, q.centerY - q.height * 0.5f, q.width, q.height};
    const bool plain = q.angle == 0.0 && !q.flipH && !q.flipV;
    if (!plain) {
        c.kind = DrawCommand::Kind::CopyEx;
        c.angle = q.angle;
        c.flip = static_cast<SDL_RendererFlip>((q.flipH ? SDL_FLIP_HORIZONTAL : 0) |
                                               (q.flipV ? SDL_FLIP_VERTICAL : 0));
    }
    out.add(c, nullptr, 0, nullptr, 0, static_cast<int>(pass.width), static_cast<int>(pass.height));
    return covers;
}

// Skewed or huge quads: triangles with the colour on the vertices, clipped to the output
// first (the software rasteriser loses its way with far-away corners). The texture's own
// modulation is neutral so that no back-end applies the colour twice.
void CommandBuilder::triangles(FrameCommands& out, TextureSlot& slot, const SrcRect& src,
                               const QuadPlacement& q, const DrawParams& params, const Pass& pass) {
    const float tw = static_cast<float>(slot.width), th = static_cast<float>(slot.height);
    float u0 = src.x / tw, u1 = (src.x + src.w) / tw;
    float vTop = src.y / th, vBottom = (src.y + src.h) / th;
    if (params.flipX) std::swap(u0, u1);
    if (params.flipY) std::swap(vTop, vBottom);
    const std::array<TexturedPoint, 4> quad{{{q.corners[0], {u0, vBottom}},
                                             {q.corners[1], {u1, vBottom}},
                                             {q.corners[2], {u1, vTop}},
                                             {q.corners[3], {u0, vTop}}}};
    const SDL_Color c{params.tint.r, params.tint.g, params.tint.b, params.opacity};
    vertices_.clear();
    indices_.clear();
    // Large triangles of a large texture overflow the software filler (see
    // safeTriangleTile): the visible part then goes in square pieces small enough.
    const float tile = safeTriangleTile(std::max(slot.width, slot.height));
    const Rect all(0, 0, pass.width, pass.height);
    const Rect box = visibleBox(q, pass);
    // SDL's software path also copies two triangles that share an edge and make an upright
    // rectangle as one rectangle of the texture: right only when the image is upright too.
    const bool upright = q.corners[1].y == q.corners[0].y && q.corners[3].x == q.corners[0].x;
    if (box.size.width <= tile && box.size.height <= tile) {
        addPolygon(clipQuadToRect(quad, all), c, upright);
    } else {
        for (float y = std::floor(box.minY() / tile) * tile; y < box.maxY(); y += tile)
            for (float x = std::floor(box.minX() / tile) * tile; x < box.maxX(); x += tile)
                addPolygon(clipQuadToRect(quad, Rect(x, y, std::min(tile, all.maxX() - x),
                                                     std::min(tile, all.maxY() - y))),
                           c, upright);
    }
    if (indices_.empty()) return;
    DrawCommand d;
    d.kind = DrawCommand::Kind::Geometry;
    d.slot = &slot;
    d.pixels = slot.pixels;
    d.blend = sdlBlend(params.blend, !slot.hasAlpha && params.opacity == 255);
    out.add(d, vertices_.data(), vertices_.size(), indices_.data(), indices_.size(),
            static_cast<int>(pass.width), static_cast<int>(pass.height));
}

// A fan over the polygon's corners; its triangles share their corners only when asked
// (otherwise each gets copies, which SDL never takes for a rectangle).
void CommandBuilder::addPolygon(const TexturedPolygon& poly, SDL_Color c, bool shareCorners) {
    if (poly.count < 3) return;
    const auto add = [&](int i) {
        const TexturedPoint& p = poly.points[i];
        vertices_.push_back({{p.pos.x, p.pos.y}, c, {p.uv.x, p.uv.y}});
        return static_cast<int>(vertices_.size()) - 1;
    };
    if (shareCorners) {
        const int first = static_cast<int>(vertices_.size());
        for (int i = 0; i < poly.count; ++i) add(i);
        for (int i = 1; i + 1 < poly.count; ++i)
            indices_.insert(indices_.end(), {first, first + i, first + i + 1});
        return;
    }
    for (int i = 1; i + 1 < poly.count; ++i) {
        const int a = add(0), b = add(i), d = add(i + 1);
        indices_.insert(indices_.end(), {a, b, d});
    }
}

// Meshes: one SDL geometry call for the whole mesh, its colour on the vertices.
void CommandBuilder::mesh(FrameCommands& out, TextureSlot& slot, const Texture& tex,
                          const TexturedVertex* vertices, size_t vertexCount,
                          const uint16_t* indices, size_t indexCount, const DrawParams& params,
                          const Pass& pass, bool software) {
    MeshTarget target;
    target.toPixels = pass.view.concat(params.toWorld);
    target.width = pass.width, target.height = pass.height;
    target.texWidth = tex.size.width > 0 ? tex.size.width : static_cast<float>(slot.width);
    target.texHeight = tex.size.height > 0 ? tex.size.height : static_cast<float>(slot.height);
    target.color = {params.tint.r, params.tint.g, params.tint.b, params.opacity};
    target.tile = safeTriangleTile(std::max(slot.width, slot.height));
    target.splitPairs = software;
    buildMeshGeometry(target, vertices, vertexCount, indices, indexCount, mesh_);
    if (mesh_.indexCount == 0) return;
    indices_.resize(mesh_.indexCount);
    for (size_t i = 0; i < mesh_.indexCount; ++i)
        indices_[i] = mesh_.indexSize == sizeof(uint16_t)
                          ? static_cast<const uint16_t*>(mesh_.indexData)[i]
                          : static_cast<const int*>(mesh_.indexData)[i];
    DrawCommand d;
    d.kind = DrawCommand::Kind::Geometry;
    d.slot = &slot;
    d.pixels = slot.pixels;
    d.blend = sdlBlend(params.blend, false);
    out.add(d, mesh_.vertices.data(), mesh_.vertexCount, indices_.data(), indices_.size(),
            static_cast<int>(pass.width), static_cast<int>(pass.height));
}

void CommandBuilder::fill(FrameCommands& out, Color3B c, uint8_t alpha, const Pass& pass) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Fill;
    d.blend = SDL_BLENDMODE_BLEND;
    d.r = c.r, d.g = c.g, d.b = c.b, d.a = alpha;
    out.add(d, nullptr, 0, nullptr, 0, static_cast<int>(pass.width), static_cast<int>(pass.height));
}

}  // namespace eng::sdl
