// Most triangles go to SDL as they are, sharing their vertices; only those reaching far past
// the output are cut to it, each into a small fan of its own.
#include "platform/render/sdl/mesh_geometry.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/render/sdl/quad_placement.h"

namespace eng::sdl {

namespace {

// SDL's software renderer draws two triangles that make an upright rectangle as one scaled
// copy, which can mirror the image but not turn it: an image turned a quarter (a region the
// atlas packer turned) comes out transposed. Such a triangle gets corners of its own, one of
// them moved by a sixty-fourth of a pixel, so it is drawn as a triangle.
bool turnedUprightCorner(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const SDL_Vertex* v[3] = {&a, &b, &c};
    bool horizontal = false, vertical = false, turned = false;
    for (int i = 0; i < 3; ++i) {
        const SDL_Vertex& p = *v[i];
        const SDL_Vertex& q = *v[(i + 1) % 3];
        const bool flatY = p.position.y == q.position.y, flatX = p.position.x == q.position.x;
        horizontal = horizontal || (flatY && !flatX);
        vertical = vertical || (flatX && !flatY);
        // Along a horizontal edge a turned image changes v, not u.
        if (flatY && !flatX && p.tex_coord.x == q.tex_coord.x && p.tex_coord.y != q.tex_coord.y) {
            turned = true;
        }
    }
    return horizontal && vertical && turned;
}

// A triangle with its own corners, the first moved by 1/64 px (see turnedUprightCorner).
void addLoose(MeshGeometry& out, int* indices, uint16_t i0, uint16_t i1, uint16_t i2) {
    const int first = static_cast<int>(out.vertices.size());
    for (const uint16_t i : {i0, i1, i2}) {
        const SDL_Vertex corner = out.vertices[i];
        out.vertices.push_back(corner);
    }
    out.vertices[static_cast<size_t>(first)].position.x += 1.f / 64;
    out.vertices[static_cast<size_t>(first)].position.y += 1.f / 64;
    for (int k = 0; k < 3; ++k) indices[k] = first + k;
}

bool anyFlat(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return a.position.y == b.position.y || b.position.y == c.position.y ||
           c.position.y == a.position.y;
}

}  // namespace

void buildMeshGeometry(const MeshTarget& t, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, MeshGeometry& out) {
    // The buffers keep their size from mesh to mesh: resizing here mostly costs nothing.
    out.vertices.resize(vertexCount);
    if (vertexCount == 0 || t.texWidth <= 0 || t.texHeight <= 0) {
        out.indices.clear();
        return;
    }
    const float ku = 1.f / t.texWidth, kv = 1.f / t.texHeight;
    float lx = std::numeric_limits<float>::max(), ly = lx, hx = -lx, hy = -lx;
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vec2 p = t.toPixels.apply(vertices[i].pos);
        out.vertices[i] = {
            {p.x, p.y}, t.color, {vertices[i].uv.x * ku, 1.f - vertices[i].uv.y * kv}};
        lx = std::min(lx, p.x), hx = std::max(hx, p.x);
        ly = std::min(ly, p.y), hy = std::max(hy, p.y);
    }
    // Corners within one output size around the output are safe to hand over as they are.
    const float minX = -t.width, maxX = 2 * t.width, minY = -t.height, maxY = 2 * t.height;
    const bool allSafe = lx >= minX && hx <= maxX && ly >= minY && hy <= maxY;
    // A clipped triangle becomes a fan of at most six.
    constexpr size_t kMostPerTriangle = 18;
    size_t n = 0;
    out.indices.resize(std::max(out.indices.size(), indexCount + kMostPerTriangle));
    for (size_t k = 0; k + 2 < indexCount; k += 3) {
        const uint16_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        if (n + kMostPerTriangle > out.indices.size()) out.indices.resize(out.indices.size() * 2);
        int* dst = out.indices.data() + n;
        const SDL_Vertex &va = out.vertices[i0], &vb = out.vertices[i1], &vc = out.vertices[i2];
        bool safe = allSafe;
        if (!safe) {
            const SDL_FPoint &a = va.position, &b = vb.position, &c = vc.position;
            const float tlx = std::min({a.x, b.x, c.x}), thx = std::max({a.x, b.x, c.x});
            const float tly = std::min({a.y, b.y, c.y}), thy = std::max({a.y, b.y, c.y});
            if (thx < 0 || thy < 0 || tlx > t.width || tly > t.height) continue;  // off the output
            safe = tlx >= minX && thx <= maxX && tly >= minY && thy <= maxY;
        }
        if (safe) {
            if (anyFlat(va, vb, vc) && turnedUprightCorner(va, vb, vc)) {
                addLoose(out, dst, i0, i1, i2);
            } else {
                dst[0] = i0, dst[1] = i1, dst[2] = i2;
            }
            n += 3;
            continue;
        }
        const auto corner = [&](uint16_t i) {
            const SDL_Vertex& v = out.vertices[i];
            return TexturedPoint{{v.position.x, v.position.y}, {v.tex_coord.x, v.tex_coord.y}};
        };
        // A triangle is a quad with its last corner repeated.
        const TexturedPolygon poly =
            clipQuad({corner(i0), corner(i1), corner(i2), corner(i2)}, t.width, t.height);
        if (poly.count < 3) continue;
        const int first = static_cast<int>(out.vertices.size());
        for (int i = 0; i < poly.count; ++i) {
            const TexturedPoint& p = poly.points[i];
            out.vertices.push_back({{p.pos.x, p.pos.y}, t.color, {p.uv.x, p.uv.y}});
        }
        for (int i = 1; i + 1 < poly.count; ++i) {
            dst[0] = first, dst[1] = first + i, dst[2] = first + i + 1;
            dst += 3, n += 3;
        }
    }
    out.indices.resize(n);
}

}  // namespace eng::sdl
