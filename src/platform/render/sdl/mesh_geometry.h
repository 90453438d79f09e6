// Textured triangles (skeleton meshes) as SDL geometry: node-space corners to output pixels,
// texture pixels to 0..1, triangles wholly off the output dropped, far-reaching or very large
// ones clipped to it in safe pieces (the software rasteriser loses its way with far-away
// corners and overflows on large triangles of large textures).
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/renderer.h"

namespace eng::sdl {

struct MeshGeometry {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Set instead of indices when the caller's own serve as they are (every triangle kept
    // whole, sharing its corners), which spares copying them: sharedCount of them, valid
    // while the caller's are.
    const uint16_t* shared = nullptr;
    size_t sharedCount = 0;
};

struct MeshTarget {
    AffineTransform toPixels;           // node space -> output pixels
    float width = 0, height = 0;        // output pixels
    float texWidth = 1, texHeight = 1;  // texture units of the uv coordinates
    float tile = 1e9f;  // output pixels: the largest safe triangle box (safeTriangleTile)
    SDL_Color color{255, 255, 255, 255};
};

// Fills out (cleared first; its buffers are reused) with what SDL_RenderGeometryRaw needs.
void buildMeshGeometry(const MeshTarget& target, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, MeshGeometry& out);

}  // namespace eng::sdl
