// Turns what nodes draw into SDL calls (DrawCommand): node rectangles go through SDL_RenderCopy(Ex)
// whenever their transform is a rotated, scaled or mirrored rectangle (SDL's fast path, also in
// software); skewed ones (a turned child of a squeezed parent), huge ones and meshes become
// triangles. Quads off the output give nothing.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/renderer.h"
#include "platform/render/sdl/frame_commands.h"
#include "platform/render/sdl/mesh_geometry.h"
#include "platform/render/sdl/quad_placement.h"
#include "platform/render/sdl/render_context.h"

namespace eng::sdl {

// Where commands go: world -> output pixels, and the output's size in pixels.
struct Pass {
    AffineTransform view;
    float width = 0, height = 0;
};

// A part of a texture in its pixels (origin top left).
struct SrcRect {
    float x, y, w, h;
};

class CommandBuilder {
  public:
    // The part src of the slot's texture as the node-space rectangle dst. True when the command
    // covers the whole output with opaque pixels (nothing drawn before it can be seen).
    bool quad(FrameCommands& out, TextureSlot& slot, const SrcRect& src, const Rect& dst,
              const DrawParams& params, const Pass& pass);
    // Textured triangles; software renderers get triangles that never pair up (MeshTarget).
    void mesh(FrameCommands& out, TextureSlot& slot, const Texture& tex,
              const TexturedVertex* vertices, size_t vertexCount, const uint16_t* indices,
              size_t indexCount, const DrawParams& params, const Pass& pass, bool software);
    // A colour washed over the whole output.
    void fill(FrameCommands& out, Color3B c, uint8_t alpha, const Pass& pass);

  private:
    void triangles(FrameCommands& out, TextureSlot& slot, const SrcRect& src,
                   const QuadPlacement& q, const DrawParams& params, const Pass& pass);
    void addPolygon(const TexturedPolygon& poly, SDL_Color c, bool shareCorners);

    MeshGeometry mesh_;                 // reused by every mesh
    std::vector<SDL_Vertex> vertices_;  // the triangle path's, kept to spare allocations
    std::vector<int> indices_;
};

// The SDL blend mode of an engine one; Normal draws without blending when opaque.
SDL_BlendMode sdlBlend(BlendMode mode, bool opaque);

}  // namespace eng::sdl
