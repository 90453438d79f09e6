// Most triangles go to SDL as they are, sharing their vertices; only those reaching far past
// the output are cut to it, each into a small fan of its own.
#include "platform/render/sdl/mesh_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/render/sdl/quad_placement.h"

namespace eng::sdl {

namespace {

// SDL's software renderer draws two triangles that share corners and make an upright
// rectangle as one scaled copy, which can mirror the image but not turn it: an image turned a
// quarter (a region the atlas packer turned) would come out transposed. Such a triangle gets
// corners of its own, which SDL never takes for a rectangle.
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

bool anyFlat(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return a.position.y == b.position.y || b.position.y == c.position.y ||
           c.position.y == a.position.y;
}

struct Box {
    float minX, minY, maxX, maxY;
};

Box boxOf(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return {std::min({a.position.x, b.position.x, c.position.x}),
            std::min({a.position.y, b.position.y, c.position.y}),
            std::max({a.position.x, b.position.x, c.position.x}),
            std::max({a.position.y, b.position.y, c.position.y})};
}

// Appends a triangle made of copies of three corners.
void addOwn(MeshGeometry& out, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const int first = static_cast<int>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), {a, b, c});
    out.indices.insert(out.indices.end(), {first, first + 1, first + 2});
}

// The triangle cut to the output, in squares of at most tile pixels (larger triangles overflow
// SDL's software filler), each piece a fan of triangles with corners of their own.
void addClipped(MeshGeometry& out, const MeshTarget& t, const SDL_Vertex& a, const SDL_Vertex& b,
                const SDL_Vertex& c, const Box& box) {
    const auto corner = [](const SDL_Vertex& v) {
        return TexturedPoint{{v.position.x, v.position.y}, {v.tex_coord.x, v.tex_coord.y}};
    };
    // A triangle is a quad with its last corner repeated; its texture follows its corners.
    const std::array<TexturedPoint, 4> quad{corner(a), corner(b), corner(c), corner(c)};
    const float minX = std::max(box.minX, 0.f), minY = std::max(box.minY, 0.f);
    const float maxX = std::min(box.maxX, t.width), maxY = std::min(box.maxY, t.height);
    const float tile = std::max(1.f, t.tile);
    for (float y = std::floor(minY / tile) * tile; y < maxY; y += tile) {
        for (float x = std::floor(minX / tile) * tile; x < maxX; x += tile) {
            const Rect piece(x, y, std::min(tile, t.width - x), std::min(tile, t.height - y));
            const TexturedPolygon poly = clipQuadToRect(quad, piece);
            const auto vertex = [&](int i) {
                const TexturedPoint& p = poly.points[i];
                return SDL_Vertex{{p.pos.x, p.pos.y}, t.color, {p.uv.x, p.uv.y}};
            };
            for (int i = 1; i + 1 < poly.count; ++i)
                addOwn(out, vertex(0), vertex(i), vertex(i + 1));
        }
    }
}

}  // namespace

void buildMeshGeometry(const MeshTarget& t, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, MeshGeometry& out) {
    // The buffers keep their size from mesh to mesh: resizing here mostly costs nothing.
    out.vertices.resize(vertexCount);
    out.indices.clear();
    if (vertexCount == 0 || t.texWidth <= 0 || t.texHeight <= 0) return;
    const float ku = 1.f / t.texWidth, kv = 1.f / t.texHeight;
    float lx = std::numeric_limits<float>::max(), ly = lx, hx = -lx, hy = -lx;
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vec2 p = t.toPixels.apply(vertices[i].pos);
        out.vertices[i] = {
            {p.x, p.y}, t.color, {vertices[i].uv.x * ku, 1.f - vertices[i].uv.y * kv}};
        lx = std::min(lx, p.x), hx = std::max(hx, p.x);
        ly = std::min(ly, p.y), hy = std::max(hy, p.y);
    }
    // Triangles within one output size around the output and no wider than a safe tile go to
    // SDL as they are, sharing their corners; a whole mesh inside such bounds needs no checks.
    const float minX = -t.width, maxX = 2 * t.width, minY = -t.height, maxY = 2 * t.height;
    const bool allSafe = lx >= minX && hx <= maxX && ly >= minY && hy <= maxY &&
                         hx - lx <= t.tile && hy - ly <= t.tile;
    out.indices.reserve(indexCount);
    for (size_t k = 0; k + 2 < indexCount; k += 3) {
        const uint16_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        // Copies: the vertex buffer may grow below.
        const SDL_Vertex va = out.vertices[i0], vb = out.vertices[i1], vc = out.vertices[i2];
        if (!allSafe) {
            const Box box = boxOf(va, vb, vc);
            if (box.maxX < 0 || box.maxY < 0 || box.minX > t.width || box.minY > t.height) {
                continue;  // off the output
            }
            if (box.minX < minX || box.maxX > maxX || box.minY < minY || box.maxY > maxY ||
                box.maxX - box.minX > t.tile || box.maxY - box.minY > t.tile) {
                addClipped(out, t, va, vb, vc, box);
                continue;
            }
        }
        if (anyFlat(va, vb, vc) && turnedUprightCorner(va, vb, vc)) {
            addOwn(out, va, vb, vc);
            continue;
        }
        const size_t at = out.indices.size();
        out.indices.resize(at + 3);
        int* dst = out.indices.data() + at;
        dst[0] = i0, dst[1] = i1, dst[2] = i2;
    }
}

}  // namespace eng::sdl
