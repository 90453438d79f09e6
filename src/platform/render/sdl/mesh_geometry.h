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
    // Only the first vertexCount are drawn: the buffer keeps its size from mesh to mesh.
    std::vector<SDL_Vertex> vertices;
    size_t vertexCount = 0;
    // What SDL_RenderGeometryRaw gets: indexCount of indexSize bytes each at indexData, valid
    // until the next mesh is built (they may be the caller's own).
    const void* indexData = nullptr;
    size_t indexCount = 0;
    int indexSize = sizeof(int);

    std::vector<int> indices;         // the triangles kept, when they are not drawn as given
    std::vector<uint16_t> pairSplit;  // the triangles split into pairs (MeshTarget::splitPairs)
};

struct MeshTarget {
    AffineTransform toPixels;           // node space -> output pixels
    float width = 0, height = 0;        // output pixels
    float texWidth = 1, texHeight = 1;  // texture units of the uv coordinates
    float tile = 1e9f;  // output pixels: the largest safe triangle box (safeTriangleTile)
    SDL_Color color{255, 255, 255, 255};
    // SDL's software renderer takes two triangles in a row that share an edge and make an
    // upright rectangle for one scaled copy of the texture: wrong for any image not upright
    // along it (turned, skewed), and it pays for the test on every pair. With this set,
    // triangles in a row never share corners (every other one takes a copy of the vertices).
    bool splitPairs = false;
};

// Fills out (cleared first; its buffers are reused) with what SDL_RenderGeometryRaw needs.
void buildMeshGeometry(const MeshTarget& target, const TexturedVertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, MeshGeometry& out);

}  // namespace eng::sdl
