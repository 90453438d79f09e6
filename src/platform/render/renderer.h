// What nodes need from a drawing back-end. The null renderer draws nothing (and says so, so the
// frame skips the tree walk); the SDL renderer draws into a window or an off-screen surface,
// and into render targets. This base class takes every call and does nothing with it, for
// renderers that only note what they are given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/texture.h"
#include "platform/core/types.h"

namespace eng {

class Label;
class Node;

// How a drawing's colour meets what is below it (straight, not premultiplied, alpha).
enum class BlendMode {
    Normal,    // covers by its alpha
    Additive,  // adds its colour, weighted by its alpha (glows)
    Multiply,  // darkens: multiplies what is below by its colour, weighted by its alpha
};

struct DrawParams {
    AffineTransform toWorld;  // node space -> world space
    uint8_t opacity = 255;
    Color3B tint = kWhite;
    bool flipX = false, flipY = false;
    BlendMode blend = BlendMode::Normal;
};

// A corner of a textured triangle: node space, and texture pixels (origin bottom left, like
// the source rectangles of drawTexture).
struct TexturedVertex {
    Vec2 pos, uv;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // A frame: the director's running scene drawn between these two, the design space
    // stretched over the whole output (exact fit).
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // False while nothing drawn would be seen (headless frames): the tree walk can stop early.
    virtual bool isDrawing() const { return true; }
    // Draws the part src (texture pixels, origin bottom left) of the texture as the node-space
    // rectangle dst.
    virtual void drawTexture(const Texture&, const Rect& /*src*/, const Rect& /*dst*/,
                             const DrawParams&) {}
    // Draws textured triangles (meshes): each three indices into vertices make one. Indices
    // out of range are skipped.
    virtual void drawTriangles(const Texture&, const TexturedVertex* /*vertices*/,
                               size_t /*vertexCount*/, const uint16_t* /*indices*/,
                               size_t /*indexCount*/, const DrawParams&) {}
    // Draws the label's text centred in its content rectangle, coloured by params.tint.
    virtual void drawLabel(Label&, const DrawParams&) {}
    // True when drawing the texture so would cover the whole output with opaque pixels:
    // nothing drawn before it can be seen, so it is not drawn at all. False when unsure.
    virtual bool coversOutput(const Texture&, const Rect& /*dst*/, const DrawParams&) {
        return false;
    }
    // Full-screen colour wash (transitions).
    virtual void fillScreen(Color3B, uint8_t /*alpha*/) {}
    // Forget back-end caches after the surface was re-created.
    virtual void invalidate() {}

    // ---- off-screen drawing (render targets, screenshots) ----
    // False when this back-end cannot draw off screen (then the calls below fail too).
    virtual bool canDrawOffscreen() const { return false; }
    // Fills the target with a colour; the target texture gets its pixels (target.size) on
    // first use, transparent black.
    virtual bool clearTexture(Texture& /*target*/, Color4F /*color*/) { return false; }
    // Draws the tree rooted at root into the target, over what it holds: the world rectangle
    // view fills the whole image. parentToWorld places root as its ancestors do on screen.
    virtual bool drawToTexture(Texture& /*target*/, Node& /*root*/,
                               const AffineTransform& /*parentToWorld*/, const Rect& /*view*/) {
        return false;
    }
    // Writes the target's pixels as a PNG file (replacing it whole, never half-written).
    // False with one log line when it cannot.
    virtual bool saveTextureAsPng(Texture& /*target*/, const std::string& /*path*/) {
        return false;
    }
};

// Headless frames without pictures: nothing is ever drawn.
class NullRenderer final : public Renderer {
  public:
    bool isDrawing() const override { return false; }
};

// Draws a node tree in drawing order (z < 0 children before the parent, the rest after),
// skipping invisible subtrees and whatever a full-screen opaque picture drawn later covers.
void visitTree(Node& root, Renderer& renderer);
void visitTree(Node& root, Renderer& renderer, const AffineTransform& parentToWorld);

}  // namespace eng
