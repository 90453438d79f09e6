// What nodes need from a drawing back-end. The null renderer draws nothing; the SDL renderer
// draws into a window or an off-screen surface.
#pragma once

#include <string>

#include "platform/core/texture.h"
#include "platform/core/types.h"

namespace eng {

class Node;

struct DrawParams {
    AffineTransform toWorld;  // node space -> world space
    uint8_t opacity = 255;
    Color3B tint = kWhite;
    bool flipX = false, flipY = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // Draws the part src (texture pixels, origin bottom left) of the texture as the node-space
    // rectangle dst.
    virtual void drawTexture(const Texture&, const Rect& /*src*/, const Rect& /*dst*/,
                             const DrawParams&) {}
    // Full-screen colour wash (transitions).
    virtual void fillScreen(Color3B, uint8_t /*alpha*/) {}
    // Forget back-end caches after the surface was re-created.
    virtual void invalidate() {}
};

// Draws a node tree in drawing order (z < 0 children before the parent, the rest after),
// skipping invisible subtrees.
void visitTree(Node& root, Renderer& renderer);
void visitTree(Node& root, Renderer& renderer, const AffineTransform& parentToWorld);

}  // namespace eng
