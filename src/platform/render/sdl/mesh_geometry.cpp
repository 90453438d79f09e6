// Most triangles go to SDL as they are, sharing their vertices; only those reaching far past
// the output are cut to it, each into a small fan of its own.
#include "platform/render/sdl/mesh_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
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

// A coordinate's bits without its sign: equal for any two equal coordinates (0 and -0 too),
// so that flat edges are found by comparing integers, quicker than comparing floats.
// Mirrored coordinates match as well; they only cost the exact check.
uint32_t magnitudeBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits & 0x7fffffffu;
}

bool anyEqual(uint32_t a, uint32_t b, uint32_t c) {
    return a == b || b == c || c == a;
}

// True when every triangle can go to SDL as the caller gave it: in range, and no upright
// corner of a turned image among them. Such a corner needs a flat edge and an upright one:
// most triangles have neither, and only those with both get the exact check.
bool allPlain(const std::vector<SDL_Vertex>& v, const uint16_t* indices, size_t indexCount) {
    const size_t n = v.size();
    for (size_t k = 0; k + 2 < indexCount; k += 3) {
        const uint16_t i0 = indices[k], i1 = indices[k + 1], i2 = indices[k + 2];
        if (i0 >= n || i1 >= n || i2 >= n) return false;
        const SDL_Vertex &a = v[i0], &b = v[i1], &c = v[i2];
        if (anyEqual(magnitudeBits(a.position.y), magnitudeBits(b.position.y),
                     magnitudeBits(c.position.y)) &&
            anyEqual(magnitudeBits(a.position.x), magnitudeBits(b.position.x),
                     magnitudeBits(c.position.x)) &&
            turnedUprightCorner(a, b, c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void buildMeshGeometry(const MeshTarget& t, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, MeshGeometry& out) {
    // The buffers keep their size from mesh to mesh: resizing here mostly costs nothing.
    out.vertices.resize(vertexCount);
    out.indices.clear();
    out.shared = nullptr;
    out.sharedCount = 0;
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
    if (allSafe && allPlain(out.vertices, indices, indexCount)) {
        out.shared = indices;
        out.sharedCount = indexCount / 3 * 3;
        return;
    }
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
