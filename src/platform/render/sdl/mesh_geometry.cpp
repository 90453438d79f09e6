// Most triangles go to SDL as they are, sharing their vertices; only those reaching far past
// the output are cut to it, each into a small fan of its own.
#include "platform/render/sdl/mesh_geometry.h"

#include <algorithm>
#include <array>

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

}  // namespace

void buildMeshGeometry(const MeshTarget& t, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, MeshGeometry& out) {
    out.vertices.clear();
    out.indices.clear();
    if (vertexCount == 0 || t.texWidth <= 0 || t.texHeight <= 0) return;
    out.vertices.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vec2 p = t.toPixels.apply(vertices[i].pos);
        out.vertices[i] = {{p.x, p.y},
                           t.color,
                           {vertices[i].uv.x / t.texWidth, 1.f - vertices[i].uv.y / t.texHeight}};
    }
    // Corners within one output size around the output are safe to hand over as they are.
    const float minX = -t.width, maxX = 2 * t.width, minY = -t.height, maxY = 2 * t.height;
    const size_t shared = out.vertices.size();
    for (size_t k = 0; k + 2 < indexCount; k += 3) {
        const uint16_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        if (i0 >= shared || i1 >= shared || i2 >= shared) continue;
        const SDL_FPoint& a = out.vertices[i0].position;
        const SDL_FPoint& b = out.vertices[i1].position;
        const SDL_FPoint& c = out.vertices[i2].position;
        const float lx = std::min({a.x, b.x, c.x}), hx = std::max({a.x, b.x, c.x});
        const float ly = std::min({a.y, b.y, c.y}), hy = std::max({a.y, b.y, c.y});
        if (hx < 0 || hy < 0 || lx > t.width || ly > t.height) continue;  // off the output
        if (lx >= minX && hx <= maxX && ly >= minY && hy <= maxY) {
            if (!turnedUprightCorner(out.vertices[i0], out.vertices[i1], out.vertices[i2])) {
                out.indices.insert(out.indices.end(), {int(i0), int(i1), int(i2)});
                continue;
            }
            const int first = static_cast<int>(out.vertices.size());
            for (const uint16_t i : {i0, i1, i2}) {
                const SDL_Vertex corner = out.vertices[i];
                out.vertices.push_back(corner);
            }
            out.vertices[static_cast<size_t>(first)].position.x += 1.f / 64;
            out.vertices[static_cast<size_t>(first)].position.y += 1.f / 64;
            out.indices.insert(out.indices.end(), {first, first + 1, first + 2});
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
            out.indices.insert(out.indices.end(), {first, first + i, first + i + 1});
        }
    }
}

}  // namespace eng::sdl
