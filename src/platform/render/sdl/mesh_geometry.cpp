// Most triangles go to SDL as they are (for the software renderer every other one on a copy of
// the vertices); only those reaching far past the output are cut to it, each into a small fan
// of its own.
#include "platform/render/sdl/mesh_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

// A triangle cut by the lines of a rectangle: at most seven corners.
struct Piece {
    std::array<SDL_Vertex, 9> v;
    int count = 0;
};

// Where the edge a-b crosses the line x = at (vertical) or y = at, texture following. The
// end points are taken in a fixed order, so the pieces on both sides of a line get the same
// bits and meet without a crack.
SDL_Vertex crossing(SDL_Vertex a, SDL_Vertex b, bool vertical, float at) {
    const auto along = [vertical](const SDL_Vertex& v) {
        return vertical ? v.position.x : v.position.y;
    };
    const auto across = [vertical](const SDL_Vertex& v) {
        return vertical ? v.position.y : v.position.x;
    };
    if (along(b) < along(a) || (along(b) == along(a) && across(b) < across(a))) std::swap(a, b);
    const double t = (double(at) - along(a)) / (double(along(b)) - along(a));
    const auto mix = [t](float p, float q) { return static_cast<float>(p + (double(q) - p) * t); };
    SDL_Vertex v = a;
    v.position = vertical ? SDL_FPoint{at, mix(a.position.y, b.position.y)}
                          : SDL_FPoint{mix(a.position.x, b.position.x), at};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    return v;
}

// Keeps the side of the line where sign * (coordinate - at) >= 0.
Piece clipBy(const Piece& in, bool vertical, float at, float sign) {
    Piece out;
    const auto inside = [&](const SDL_Vertex& v) {
        return sign * ((vertical ? v.position.x : v.position.y) - at) >= 0;
    };
    for (int i = 0; i < in.count && out.count < 9; ++i) {
        const SDL_Vertex& a = in.v[static_cast<size_t>(i)];
        const SDL_Vertex& b = in.v[static_cast<size_t>((i + 1) % in.count)];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.v[static_cast<size_t>(out.count++)] = a;
        if (ia != ib && out.count < 9)
            out.v[static_cast<size_t>(out.count++)] = crossing(a, b, vertical, at);
    }
    return out;
}

// The triangle cut to the output, in squares of at most tile pixels (larger triangles overflow
// SDL's software filler), each piece a fan of triangles with corners of their own.
void addClipped(MeshGeometry& out, const MeshTarget& t, const SDL_Vertex& a, const SDL_Vertex& b,
                const SDL_Vertex& c, const Box& box) {
    const float minX = std::max(box.minX, 0.f), minY = std::max(box.minY, 0.f);
    const float maxX = std::min(box.maxX, t.width), maxY = std::min(box.maxY, t.height);
    const float tile = std::max(1.f, t.tile);
    for (float y = std::floor(minY / tile) * tile; y < maxY; y += tile) {
        for (float x = std::floor(minX / tile) * tile; x < maxX; x += tile) {
            Piece p;
            p.v[0] = a, p.v[1] = b, p.v[2] = c, p.count = 3;
            p = clipBy(p, true, x, 1);
            p = clipBy(p, true, std::min(x + tile, t.width), -1);
            p = clipBy(p, false, y, 1);
            p = clipBy(p, false, std::min(y + tile, t.height), -1);
            for (int i = 1; i + 1 < p.count; ++i) {
                addOwn(out, p.v[0], p.v[static_cast<size_t>(i)], p.v[static_cast<size_t>(i + 1)]);
            }
        }
    }
}

// The largest index of the triangles (whole ones only).
uint16_t topIndex(const uint16_t* indices, size_t count) {
    uint16_t top = 0;
    for (size_t k = 0; k < count; ++k) top = std::max(top, indices[k]);
    return top;
}

// The triangles in their order, every other one on the copy of the n vertices that follows
// them: no two in a row share a corner. False when an index is out of range or the copy would
// take indices past 16 bits.
bool splitIntoPairs(const uint16_t* indices, size_t count, size_t n, std::vector<uint16_t>& out) {
    if (2 * n > 65536) return false;
    out.resize(count);
    uint16_t* dst = out.data();
    const auto copy = static_cast<uint16_t>(n);
    uint16_t top = 0;
    size_t k = 0;
    for (; k + 6 <= count; k += 6) {
        const uint16_t a = indices[k], b = indices[k + 1], c = indices[k + 2];
        const uint16_t d = indices[k + 3], e = indices[k + 4], f = indices[k + 5];
        top = std::max({top, a, b, c, d, e, f});
        dst[k] = a, dst[k + 1] = b, dst[k + 2] = c;
        dst[k + 3] = static_cast<uint16_t>(d + copy), dst[k + 4] = static_cast<uint16_t>(e + copy);
        dst[k + 5] = static_cast<uint16_t>(f + copy);
    }
    for (; k < count; ++k) {
        top = std::max(top, indices[k]);
        dst[k] = indices[k];
    }
    return top < n;
}

}  // namespace

void buildMeshGeometry(const MeshTarget& t, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, MeshGeometry& out) {
    out.vertexCount = 0;
    out.indexData = nullptr;
    out.indexCount = 0;
    out.indexSize = sizeof(int);
    out.indices.clear();
    if (vertexCount == 0 || t.texWidth <= 0 || t.texHeight <= 0) return;
    // Room for the copy of the split pairs; growing would clear what it adds every time.
    if (out.vertices.size() < 2 * vertexCount) out.vertices.resize(2 * vertexCount);
    const float ku = 1.f / t.texWidth, kv = 1.f / t.texHeight;
    const AffineTransform m = t.toPixels;
    const SDL_Color color = t.color;
    float lx = std::numeric_limits<float>::max(), ly = lx, hx = -lx, hy = -lx;
    SDL_Vertex* dst = out.vertices.data();
    for (size_t i = 0; i < vertexCount; ++i) {
        const TexturedVertex& v = vertices[i];
        const float x = m.a * v.pos.x + m.c * v.pos.y + m.tx;
        const float y = m.b * v.pos.x + m.d * v.pos.y + m.ty;
        dst[i] = {{x, y}, color, {v.uv.x * ku, 1.f - v.uv.y * kv}};
        lx = x < lx ? x : lx, hx = x > hx ? x : hx;
        ly = y < ly ? y : ly, hy = y > hy ? y : hy;
    }
    // Triangles within one output size around the output and no wider than a safe tile go to
    // SDL as they are; a whole mesh inside such bounds needs no checks but its indices'.
    const float minX = -t.width, maxX = 2 * t.width, minY = -t.height, maxY = 2 * t.height;
    const bool allSafe = lx >= minX && hx <= maxX && ly >= minY && hy <= maxY &&
                         hx - lx <= t.tile && hy - ly <= t.tile;
    const size_t whole = indexCount / 3 * 3;
    if (allSafe && !t.splitPairs && topIndex(indices, whole) < vertexCount) {
        out.vertexCount = vertexCount;
        out.indexData = indices;
        out.indexCount = whole;
        out.indexSize = sizeof(uint16_t);
        return;
    }
    if (allSafe && t.splitPairs && splitIntoPairs(indices, whole, vertexCount, out.pairSplit)) {
        std::copy_n(dst, vertexCount, dst + vertexCount);
        out.vertexCount = 2 * vertexCount;
        out.indexData = out.pairSplit.data();
        out.indexCount = whole;
        out.indexSize = sizeof(uint16_t);
        return;
    }
    // Triangle by triangle: the kept ones on the vertices, the cut ones on corners of their own
    // appended after them.
    out.vertices.resize(vertexCount);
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
        if (t.splitPairs && anyFlat(va, vb, vc) && turnedUprightCorner(va, vb, vc)) {
            addOwn(out, va, vb, vc);
            continue;
        }
        out.indices.insert(out.indices.end(), {int{i0}, int{i1}, int{i2}});
    }
    out.vertexCount = out.vertices.size();
    out.indexData = out.indices.data();
    out.indexCount = out.indices.size();
}

}  // namespace eng::sdl
