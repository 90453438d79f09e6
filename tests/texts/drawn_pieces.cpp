/*
 * Replays a node tree into a renderer that paints nothing and keeps each draw call as a Piece,
 * then answers geometric and alpha questions about those pieces. The walk carries the parent's
 * world transform down the tree, and the node about to draw is noted in the recorder so that its
 * calls can be tied to it. The share functions lay sample points over a piece, map each one to
 * world space and back into a picture's texels, and ask Opacity for the alpha there. Opacity keeps
 * decoded images between calls, so one instance should serve many questions. Pieces hold plain
 * pointers to nodes, labels and textures, so read them while the tree still stands.
 */
#include "texts/drawn_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/sprite.h"
#include "platform/render/sdl/image_loader.h"

namespace texts_test {

namespace {

// Takes down every draw call, naming the node that made it.
class Recorder final : public eng::Renderer {
  public:
    std::vector<Piece> pieces;
    // Set by visit just before each node draws; a draw call carries no node of its own.
    const eng::Node* current = nullptr;

    void drawTexture(const eng::Texture& texture, const eng::Rect& src, const eng::Rect& dst,
                     const eng::DrawParams& params) override {
        Piece p;
        p.node = current;
        p.texture = &texture;
        p.src = src;
        p.dst = dst;
        p.params = params;
        pieces.push_back(std::move(p));
    }
    void drawTriangles(const eng::Texture& texture, const eng::TexturedVertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount,
                       const eng::DrawParams& params) override {
        // src and dst stay at their defaults: for a mesh, the filled corners are what later code
        // goes by.
        Piece p;
        p.node = current;
        p.texture = &texture;
        p.params = params;
        // A triangle with an index past the vertices is dropped whole, so corners stays a multiple
        // of three; leftover indices are ignored (7 indices give at most two triangles).
        for (size_t i = 0; i + 2 < indexCount; i += 3) {
            if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
                indices[i + 2] >= vertexCount)
                continue;
            for (size_t k = 0; k < 3; ++k) p.corners.push_back(vertices[indices[i + k]]);
        }
        pieces.push_back(std::move(p));
    }
    void drawLabel(eng::Label& label, const eng::DrawParams& params) override {
        Piece p;
        p.node = current;
        // texture stays null for a text, which makes the share functions return 0 when a label is
        // passed as the picture.
        p.label = &label;
        const eng::Size s = label.getContentSize();
        p.dst = eng::Rect(0, 0, s.width, s.height);
        p.params = params;
        pieces.push_back(std::move(p));
    }
};

// The renderer's own order (renderer.cpp's collect), one node at a time so that each piece
// knows its node.
void visit(eng::Node& node, const eng::AffineTransform& parentToWorld, Recorder& out) {
    if (!node.isVisible()) return;
    const eng::AffineTransform toWorld = parentToWorld.concat(node.nodeToParentTransform());
    const std::vector<eng::NodePtr>& children = node.getChildren();
    // Relies on the children being sorted by z: the loop stops at the first child with z 0 or
    // more, and the second loop takes up from there.
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        visit(*children[i], toWorld, out);
    // Only the particle node's own drawing is skipped; its children are still visited.
    if (!node.isKind(eng::NodeKind::Particles)) {
        // Set after the negative-z children, whose visits overwrite it.
        out.current = &node;
        node.draw(out, toWorld);
    }
    for (; i < children.size(); ++i) visit(*children[i], toWorld, out);
}

// Texture pixels of a world point on the piece, or false when the piece does not reach it.
bool texelAt(const Piece& piece, eng::Vec2 world, eng::Vec2& texel) {
    const eng::AffineTransform toLocal = piece.params.toWorld.inverse();
    const eng::Vec2 p = toLocal.apply(world);
    if (piece.corners.empty()) {
        const eng::Rect& d = piece.dst;
        if (d.size.width <= 0 || d.size.height <= 0 || !d.containsPoint(p)) return false;
        float fx = (p.x - d.minX()) / d.size.width, fy = (p.y - d.minY()) / d.size.height;
        // Flips mirror the position within the box before it is mapped to src: a quarter of the
        // way across (0.25) reads the texel at 0.75.
        if (piece.params.flipX) fx = 1 - fx;
        if (piece.params.flipY) fy = 1 - fy;
        texel = {piece.src.minX() + fx * piece.src.size.width,
                 piece.src.minY() + fy * piece.src.size.height};
        return true;
    }
    // Barycentric weights: the point lies in the triangle when none of the three is negative, and
    // the same weights blend the corners' uv. The first triangle holding the point answers, even
    // if a later one overlaps it.
    for (size_t i = 0; i + 2 < piece.corners.size(); i += 3) {
        const eng::Vec2 a = piece.corners[i].pos, b = piece.corners[i + 1].pos,
                        c = piece.corners[i + 2].pos;
        const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        // A triangle squashed to a line has no inside, and dividing by its determinant would give
        // useless weights.
        if (std::abs(det) < 1e-6f) continue;
        const float u = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / det;
        const float v = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / det;
        const float w = 1 - u - v;
        if (u < 0 || v < 0 || w < 0) continue;
        const eng::Vec2 ta = piece.corners[i].uv, tb = piece.corners[i + 1].uv,
                        tc = piece.corners[i + 2].uv;
        texel = {u * ta.x + v * tb.x + w * tc.x, u * ta.y + v * tb.y + w * tc.y};
        return true;
    }
    return false;
}

}  // namespace

std::vector<Piece> drawnPieces(eng::Node& root) {
    Recorder recorder;
    const eng::Node* parent = root.getParent();
    // Starting from the parent's world transform keeps pieces in true world space even when root
    // is a subtree.
    visit(root, parent ? parent->nodeToWorldTransform() : eng::AffineTransform(), recorder);
    return std::move(recorder.pieces);
}

const Opacity::Image& Opacity::image(const eng::Texture& texture) {
    // Unnamed textures share one entry, which stays empty, so at() reports them as opaque.
    const std::string key = texture.name.empty() ? std::string("\x01unnamed") : texture.name;
    auto found = images_.find(key);
    if (found != images_.end()) return found->second;
    // The entry goes in before decoding, so a failed read is remembered and not tried again. Map
    // references survive later insertions, so the returned one stays good.
    Image& img = images_[key];
    if (texture.name.empty() || texture.missing) return img;
    eng::sdl::DecodedImage decoded =
        texture.encoded ? eng::sdl::decodeImage(*texture.encoded, eng::sdl::ImageKinds::PngOrTiff)
                        : eng::sdl::loadImage(root_ + texture.name);
    SDL_Surface* s = decoded.surface.get();
    if (!s) return img;
    img.width = s->w;
    img.height = s->h;
    img.alpha.resize(size_t(s->w) * size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, in bytes, since a surface may pad its rows; alpha is read
        // from the top byte of each 32-bit pixel.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            img.alpha[size_t(y) * size_t(s->w) + size_t(x)] = row[x] >> 24;
    }
    return img;
}

int Opacity::at(const eng::Texture& texture, float x, float y) {
    const Image& img = image(texture);
    if (img.alpha.empty()) return 255;
    // Scaled pictures: the texture's size may differ from the file's.
    const float sx = texture.size.width > 0 ? img.width / texture.size.width : 1;
    // With a file 100 wide and a texture size of 50, sx is 2 and x = 10 reads column 20.
    const float sy = texture.size.height > 0 ? img.height / texture.size.height : 1;
    const int px = std::clamp(int(x * sx), 0, img.width - 1);
    // Turns y from the bottom into a row from the top: in an unscaled image 100 high, y = 0 reads
    // row 99, and y = 100, just past the edge, is clamped to row 0.
    const int row = std::clamp(img.height - 1 - int(y * sy), 0, img.height - 1);
    return img.alpha[size_t(row) * size_t(img.width) + size_t(px)];
}

double hiddenShare(const Piece& text, const Piece& picture, Opacity& opacity) {
    // A picture blended in any mode but Normal is counted as hiding nothing.
    if (!picture.texture || picture.params.opacity == 0 ||
        picture.params.blend != eng::BlendMode::Normal)
        return 0;
    const eng::Rect& box = text.dst;
    // About one sample every 3 units, within limits: a 90 by 30 box gets 30 by 10 points, and 12
    // hidden ones give 12 / 300 = 0.04.
    const int nx = std::clamp(int(box.size.width / 3), 4, 48);
    const int ny = std::clamp(int(box.size.height / 3), 3, 16);
    int hidden = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // Cell centres are taken in the text's own space and then sent to world, so a turned
            // or scaled text is sampled within its real outline.
            const eng::Vec2 local{box.minX() + (i + 0.5f) * box.size.width / nx,
                                  box.minY() + (j + 0.5f) * box.size.height / ny};
            eng::Vec2 texel;
            if (!texelAt(picture, text.params.toWorld.apply(local), texel)) continue;
            const int a = opacity.at(*picture.texture, texel.x, texel.y) * picture.params.opacity;
            // Both factors run to 255, so half is 128 * 255 = 32640: alpha 200 at opacity 160
            // gives 32000 and does not count.
            hidden += a >= 128 * 255;
        }
    }
    return double(hidden) / (nx * ny);
}

double shareOutside(const Piece& picture, const eng::Rect& view, Opacity& opacity) {
    if (!picture.texture || picture.params.opacity == 0) return 0;
    std::vector<eng::Vec2> samples;  // node space
    if (picture.corners.empty()) {
        const eng::Rect& d = picture.dst;
        // Most pictures stand wholly on the screen: with the drawn box's four corners in the
        // view, every sample is, and no pixel need be read.
        const auto inView = [&](eng::Vec2 local) {
            return view.containsPoint(picture.params.toWorld.apply(local));
        };
        if (inView({d.minX(), d.minY()}) && inView({d.maxX(), d.minY()}) &&
            inView({d.minX(), d.maxY()}) && inView({d.maxX(), d.maxY()}))
            return 0;
        const int nx = std::clamp(int(d.size.width / 4), 2, 64);
        const int ny = std::clamp(int(d.size.height / 4), 2, 64);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                samples.push_back({d.minX() + (i + 0.5f) * d.size.width / nx,
                                   d.minY() + (j + 0.5f) * d.size.height / ny});
    } else {
        // A mesh is sampled only at its triangles' corners; a vertex shared by several triangles
        // weighs once for each.
        for (const eng::TexturedVertex& v : picture.corners) samples.push_back(v.pos);
    }
    int inside = 0, outside = 0;
    for (const eng::Vec2& local : samples) {
        const eng::Vec2 world = picture.params.toWorld.apply(local);
        eng::Vec2 texel;
        // A world point can miss the piece it came from, through rounding at an edge or a
        // transform that cannot be undone; it then counts on neither side.
        if (!texelAt(picture, world, texel)) continue;
        const int a = opacity.at(*picture.texture, texel.x, texel.y) * picture.params.opacity;
        if (a < 128 * 255) continue;
        ++(view.containsPoint(world) ? inside : outside);
    }
    // Only opaque samples are in the total: 90 inside and 30 outside give 0.25.
    return inside == 0 ? 0 : double(outside) / (inside + outside);
}

std::string describe(const Piece& piece) {
    std::string name;
    if (piece.label) {
        name = "\"" + piece.label->getShownString() + "\"";
    } else {
        name = piece.texture && !piece.texture->name.empty() ? piece.texture->name : "a drawing";
        if (piece.node && piece.node->isKind(eng::NodeKind::Skeleton)) name += " (a figure)";
    }
    // A tag of -1 is treated as no tag and adds no suffix. Pieces with the same image and tag get
    // the same name, so the name does not identify a node.
    if (piece.node && piece.node->getTag() != -1)
        name += " #" + std::to_string(piece.node->getTag());
    return name;
}

}  // namespace texts_test
