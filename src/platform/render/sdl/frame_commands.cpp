// Recording a frame's SDL calls, and planning the smallest redraw that turns one frame's picture
// into the next one's. Boxes follow what SDL 2.26's software renderer touches: copies land on
// their destination rectangle cut to whole pixels towards zero, turned copies within their
// turned box, triangles within their corners' box.
#include "platform/render/sdl/frame_commands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng::sdl {

namespace {

// Turned copies are rotated about a centre that SDL rounds on the way; their pixels stay
// within this many pixels of the exact turned box.
constexpr float kTurnedMargin = 3.f;
// Two rectangles are drawn as one when that adds at most this many pixels to their areas.
constexpr long kMergeSlack = 64 * 64;

// Order matters: h is shifted into the sum before the multiply, so the same values mixed in
// another order give another result. A collision does no harm, since same() compares the fields
// themselves after the hash.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
}

// The bit pattern, not the value: 0.0 and -0.0 count as different, which at worst costs a redraw.
// The upper 32 bits of the result are zero, and hashOf relies on that to pack two floats into one
// word.
uint64_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t bitsOf(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Takes eight bytes at a time through memcpy, so data needs no alignment. What is left over, 0 to
// 7 bytes, is padded with zeros and mixed with its length: 20 bytes make two words and a tail of
// 4.
uint64_t hashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = mix(h, w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p, size);
    return mix(h, tail ^ size);
}

long area(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}

SDL_Rect bound(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Takes corners, not sizes. When nothing is left inside the output the result is the zero
// rectangle, whose area of 0 makes the planner skip the command.
SDL_Rect clipped(int x0, int y0, int x1, int y1, int width, int height) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width), y1 = std::min(y1, height);
    return x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

// Rounds outwards, so a pixel touched only in part is still in the box: x from 2.4 to 5.2 with
// margin 1 becomes 1.4 to 6.2, then 1 to 7.
SDL_Rect floatBox(float minX, float minY, float maxX, float maxY, float margin, int width,
                  int height) {
    // Far-away corners stay far away without overflowing an int.
    const auto cut = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    return clipped(cut(std::floor(minX - margin)), cut(std::floor(minY - margin)),
                   cut(std::ceil(maxX + margin)), cut(std::ceil(maxY + margin)), width, height);
}

}  // namespace

void FrameCommands::clear() {
    coveredFirst = false;  // (twoStepPixels is the owner's, and stays)
    commands_.clear();
    hashes_.clear();
    vertices_.clear();
    indices_.clear();
}

// Works on a copy of the command. The destination is cut first, because the box and the hash must
// both describe the call as it is recorded.
void FrameCommands::add(const DrawCommand& command, const SDL_Vertex* vertices, size_t vertexCount,
                        const int* indices, size_t indexCount, int width, int height) {
    DrawCommand c = command;
    c.clipExact = true;
    c.twoStep = false;
    if (wholePixels) {
        // Where SDL's software renderer cuts the destination to whole pixels anyway, two
        // frames that differ only below a pixel are the same call.
        c.dst.x = std::trunc(c.dst.x), c.dst.y = std::trunc(c.dst.y);
        if (c.kind == DrawCommand::Kind::Copy)
            c.dst.w = std::trunc(c.dst.w), c.dst.h = std::trunc(c.dst.h);
    }
    switch (c.kind) {
        case DrawCommand::Kind::Copy: {
            // As SDL_render_sw.c queues it: each of x, y, w, h cut towards zero.
            const SDL_Rect d{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y),
                             static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
            c.box = clipped(d.x, d.y, d.x + d.w, d.y + d.h, width, height);
            const bool scaled = d.w != c.src.w || d.h != c.src.h;
            const bool inside = d.x >= 0 && d.y >= 0 && d.x + d.w <= width && d.y + d.h <= height;
            // A 100x100 source drawn as 200x150 covers 30000 pixels. With twoStepPixels at 30000
            // or less it takes two steps and may be clipped; above that, if it lies inside the
            // output, it becomes clip-inexact and is redrawn whole.
            c.twoStep = scaled && d.w > 0 && d.h > 0 && long(d.w) * d.h >= twoStepPixels;
            c.clipExact = c.twoStep || !(scaled && inside);
            break;
        }
        case DrawCommand::Kind::CopyEx: {
            const double rad = c.angle * M_PI / 180.0;
            const float cs = static_cast<float>(std::cos(rad)),
                        sn = static_cast<float>(std::sin(rad));
            const float cx = c.dst.x + c.dst.w * 0.5f, cy = c.dst.y + c.dst.h * 0.5f;
            const float hx = c.dst.w * 0.5f, hy = c.dst.h * 0.5f;
            // Half the width and height of the upright box around the turned rectangle. A 40x20
            // copy turned by 90 degrees has hx 20 and hy 10, which gives ex 10 and ey 20.
            const float ex = std::fabs(hx * cs) + std::fabs(hy * sn);
            const float ey = std::fabs(hx * sn) + std::fabs(hy * cs);
            c.box = floatBox(cx - ex, cy - ey, cx + ex, cy + ey, kTurnedMargin, width, height);
            break;
        }
        case DrawCommand::Kind::Geometry: {
            // The pool sizes are read before the insertions below, so they are where this
            // command's data starts. Its indices are stored as given, counting from its own first
            // vertex and not from the start of the pool.
            c.firstVertex = static_cast<uint32_t>(vertices_.size());
            c.vertexCount = static_cast<uint32_t>(vertexCount);
            c.firstIndex = static_cast<uint32_t>(indices_.size());
            c.indexCount = static_cast<uint32_t>(indexCount);
            vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
            if (wholePixels)
                for (size_t i = vertices_.size() - vertexCount; i < vertices_.size(); ++i)
                    vertices_[i].position = {std::trunc(vertices_[i].position.x),
                                             std::trunc(vertices_[i].position.y)};
            indices_.insert(indices_.end(), indices, indices + indexCount);
            // A maximum below the minimum means no corner has been seen yet. The box is taken from
            // the uncut vertices; cutting moves a corner by less than a pixel, which the margin of
            // 1 below covers.
            float minX = 0, minY = 0, maxX = -1, maxY = -1;
            for (size_t i = 0; i < indexCount; ++i) {
                const int k = indices[i];
                if (k < 0 || static_cast<size_t>(k) >= vertexCount) continue;
                const SDL_FPoint p = vertices[k].position;
                if (maxX < minX) {
                    minX = maxX = p.x, minY = maxY = p.y;
                    continue;
                }
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
            c.box = maxX < minX ? SDL_Rect{0, 0, 0, 0}
                                : floatBox(minX, minY, maxX, maxY, 1.f, width, height);
            // SDL copies two triangles in a row that share two corners and make an upright
            // rectangle as one scaled copy (SDL_SW_RenderGeometryRaw).
            for (size_t t = 3; t + 3 <= indexCount && c.clipExact; t += 3) {
                // Counts the corners of the previous triangle that this one uses too: 0 1 2
                // followed by 0 2 3 gives 2. Whether the pair really is an upright rectangle is
                // not tested, so a slanted pair is also treated as inexact and redrawn whole.
                int shared = 0;
                for (size_t u = t - 3; u < t; ++u)
                    shared += indices[u] == indices[t] || indices[u] == indices[t + 1] ||
                              indices[u] == indices[t + 2];
                if (shared == 2) c.clipExact = false;
            }
            break;
        }
        case DrawCommand::Kind::Fill:
            c.box = clipped(0, 0, width, height, width, height);
            break;
    }
    commands_.push_back(c);
    // Comes after the switch because hashOf reads the geometry back from the pools. Both vectors
    // grow together, so index i means the same command in each.
    hashes_.push_back(hashOf(c));
}

// The casts to uint32_t keep a negative coordinate from spreading its sign over the other half of
// the word.
uint64_t FrameCommands::hashOf(const DrawCommand& c) const {
    uint64_t h = mix(static_cast<uint64_t>(c.kind), static_cast<uint64_t>(c.blend));
    h = mix(h, (uint64_t(c.r) << 24) | (uint64_t(c.g) << 16) | (uint64_t(c.b) << 8) | c.a);
    h = mix(h, static_cast<uint64_t>(c.flip));
    h = mix(h, c.pixels);
    h = mix(h, (uint64_t(uint32_t(c.src.x)) << 32) | uint32_t(c.src.y));
    h = mix(h, (uint64_t(uint32_t(c.src.w)) << 32) | uint32_t(c.src.h));
    h = mix(h, (bitsOf(c.dst.x) << 32) | bitsOf(c.dst.y));
    h = mix(h, (bitsOf(c.dst.w) << 32) | bitsOf(c.dst.h));
    h = mix(h, bitsOf(c.angle));
    if (c.kind == DrawCommand::Kind::Geometry) {
        h = hashBytes(h, vertices(c), c.vertexCount * sizeof(SDL_Vertex));
        h = hashBytes(h, indices(c), c.indexCount * sizeof(int));
    }
    return h;
}

// The hash comes first as a cheap way out; equal hashes prove nothing, so every field that counts
// is then compared. Geometry is compared as stored, after any cutting to whole pixels.
bool FrameCommands::same(size_t i, const FrameCommands& other, size_t j) const {
    const DrawCommand& a = commands_[i];
    const DrawCommand& b = other.commands_[j];
    if (hashes_[i] != other.hashes_[j] || a.kind != b.kind || a.blend != b.blend || a.r != b.r ||
        a.g != b.g || a.b != b.b || a.a != b.a || a.flip != b.flip || a.pixels != b.pixels ||
        std::memcmp(&a.src, &b.src, sizeof a.src) != 0 ||
        std::memcmp(&a.dst, &b.dst, sizeof a.dst) != 0 || bitsOf(a.angle) != bitsOf(b.angle))
        return false;
    if (a.kind != DrawCommand::Kind::Geometry) return true;
    return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
           std::memcmp(vertices(a), other.vertices(b), a.vertexCount * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(indices(a), other.indices(b), a.indexCount * sizeof(int)) == 0;
}

// ---- planning ----

const std::vector<SDL_Rect>& RedrawPlanner::plan(const FrameCommands& was, const FrameCommands& now,
                                                 int width, int height) {
    // The result is a reference to this member, so it holds only until the next plan.
    rects_.clear();
    changedBoxes(was, now);
    if (rects_.empty()) return rects_;
    const SDL_Rect all{0, 0, width, height};
    // Growing a rectangle can make it meet another rectangle or cut another inexact command, so
    // merging and growing repeat until a round grows nothing.
    for (;;) {
        merge();
        if (rects_.size() > kMaxRects) {
            SDL_Rect b = rects_.front();
            for (const SDL_Rect& r : rects_) b = bound(b, r);
            rects_.assign(1, b);
        }
        if (!growForInexact(now)) break;
    }
    // Boxes of the earlier frame were cut to the output size it was recorded with, which may not
    // be this one.
    for (SDL_Rect& r : rects_) SDL_IntersectRect(&r, &all, &r);
    return rects_;
}

// Matches in drawing order, since a changed order can change the picture. From A B to B A, B
// matches and A, now behind the match, does not: both the old and the new box of A are redrawn.
void RedrawPlanner::changedBoxes(const FrameCommands& was, const FrameCommands& now) {
    matched_.assign(was.size(), 0);
    unchanged_.assign(now.size(), 0);
    bool indexed = false;
    size_t next = 0;  // the earlier frame's commands before this are matched or passed over
    for (size_t i = 0; i < now.size(); ++i) {
        size_t found = was.size();
        if (next < was.size() && now.same(i, was, next)) {
            found = next;
        } else {
            // Built at the first mismatch only; frames that agree command by command never pay for
            // it.
            if (!indexed) {
                // The earlier frame by hash, each chain in drawing order.
                firstOfHash_.clear();
                nextOfHash_.assign(was.size(), UINT32_MAX);
                // Runs backwards so that each chain starts at its lowest index: with one hash at 1
                // and 4, the head ends as 1 and leads to 4.
                for (size_t k = was.size(); k-- > 0;) {
                    auto [it, fresh] = firstOfHash_.try_emplace(was.hash(k), uint32_t(k));
                    if (!fresh) {
                        nextOfHash_[k] = it->second;
                        it->second = uint32_t(k);
                    }
                }
                indexed = true;
            }
            auto it = firstOfHash_.find(now.hash(i));
            for (uint32_t k = it == firstOfHash_.end() ? UINT32_MAX : it->second; k != UINT32_MAX;
                 k = nextOfHash_[k]) {
                // Anything before next is matched or passed over, and taking it would break the
                // order.
                if (k >= next && now.same(i, was, k)) {
                    found = k;
                    break;
                }
            }
        }
        if (found == was.size()) {
            if (area(now[i].box) > 0) rects_.push_back(now[i].box);
            continue;
        }
        matched_[found] = 1;
        unchanged_[i] = 1;
        next = found + 1;
    }
    // What the earlier frame drew and this one does not must be painted over as well.
    for (size_t k = 0; k < was.size(); ++k)
        if (!matched_[k] && area(was[k].box) > 0) rects_.push_back(was[k].box);
}

void RedrawPlanner::merge() {
    // Joins any two whose bounding rectangle costs little more than the two, until none do.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            for (size_t j = i + 1; j < rects_.size();) {
                const SDL_Rect b = bound(rects_[i], rects_[j]);
                // Two 100x100 rectangles side by side with a gap of 10 have a bound of 21000
                // pixels, within 20000 + 4096, and are joined. With a gap of 50 it is 25000, and
                // they stay apart.
                if (area(b) <= area(rects_[i]) + area(rects_[j]) + kMergeSlack) {
                    rects_[i] = b;
                    // The last rectangle fills the hole, so j stays where it is to test the
                    // newcomer.
                    rects_[j] = rects_.back();
                    rects_.pop_back();
                    // The grown rectangle may now suit one already passed over, hence another
                    // pass. Each join removes a rectangle, so this ends.
                    joined = true;
                } else {
                    ++j;
                }
            }
        }
    }
}

// An inexact command that a rectangle would cut pulls that rectangle out to its whole box; one
// that no rectangle meets is left alone. True tells plan to go round again.
bool RedrawPlanner::growForInexact(const FrameCommands& now) {
    bool grew = false;
    for (size_t i = 0; i < now.size(); ++i) {
        const DrawCommand& c = now[i];
        if (c.clipExact || area(c.box) == 0) continue;
        for (SDL_Rect& r : rects_) {
            if (overlaps(r, c.box) && !contains(r, c.box)) {
                r = bound(r, c.box);
                grew = true;
            }
        }
    }
    return grew;
}

}  // namespace eng::sdl
