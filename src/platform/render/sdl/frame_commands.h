// A frame as the SDL calls that draw it: the renderer records them, compares them with the last
// frame's, and redraws only the parts of the output where they differ. Two frames' calls that
// are equal and in the same order draw the same pixels; a pixel no changed call touches keeps
// its colour.
#pragma once

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng::sdl {

struct TextureSlot;

struct DrawCommand {
    enum class Kind : uint8_t { Copy, CopyEx, Geometry, Fill };
    Kind kind = Kind::Copy;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    // Copies: the texture's modulation; fills: the colour.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    TextureSlot* slot = nullptr;  // null for fills
    uint64_t pixels = 0;          // which pixels the slot held (TextureSlot::pixels)
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    // Geometry: the frame's vertices and indices it uses.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;

    // Worked out when it is recorded: the output pixels it may change (within the output),
    // and whether it draws the same pixels when a clip rectangle cuts it. SDL's software
    // renderer scales a copy inside the output in one pass whose sampling follows the clipped
    // rectangle, so such a copy must be drawn whole or not at all.
    SDL_Rect box{};
    bool clipExact = true;
    // A scaled copy drawn in two steps: scaled into an image of its own size, then copied
    // unscaled (what SDL itself does for a scaled copy reaching past the output), which a clip
    // rectangle cuts exactly.
    bool twoStep = false;
};

class FrameCommands {
  public:
    void clear();
    // Records the command (with its triangles' vertices and indices, for geometry), working out
    // its box and clipExact on an output of width x height pixels.
    void add(const DrawCommand& c, const SDL_Vertex* vertices, size_t vertexCount,
             const int* indices, size_t indexCount, int width, int height);
    size_t size() const { return commands_.size(); }
    bool empty() const { return commands_.empty(); }
    const DrawCommand& operator[](size_t i) const { return commands_[i]; }
    const SDL_Vertex* vertices(const DrawCommand& c) const {
        return vertices_.data() + c.firstVertex;
    }
    const int* indices(const DrawCommand& c) const { return indices_.data() + c.firstIndex; }
    // The same call with the same pixels (the slot's address and the place in the pools do not
    // count).
    bool same(size_t i, const FrameCommands& other, size_t j) const;
    uint64_t hash(size_t i) const { return hashes_[i]; }
    // The first command covers the whole output with opaque pixels: no clear is needed.
    bool coveredFirst = false;
    // Scaled copies inside the output of at least this many pixels are drawn in two steps
    // (DrawCommand::twoStep); smaller ones are redrawn whole when a changed part meets them.
    long twoStepPixels = LONG_MAX;
    // The output takes destinations in whole pixels (SDL's software renderer cuts copies'
    // corners and triangles' corners towards zero, and turned copies' corners but not their
    // size): commands are recorded so cut, and differ only where the pixels may.
    bool wholePixels = false;

  private:
    uint64_t hashOf(const DrawCommand& c) const;

    std::vector<DrawCommand> commands_;
    std::vector<uint64_t> hashes_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// What must be drawn again to turn the picture of frame `was` into that of frame `now`.
class RedrawPlanner {
  public:
    // The rectangles of output pixels to clear and redraw with every command of `now` that
    // meets them, clipped to each: the boxes of the commands of either frame that have no equal
    // in the other (matched in order), grown so that no clip-inexact command of `now` is cut,
    // merged where that costs little. Empty when the two frames draw the same.
    const std::vector<SDL_Rect>& plan(const FrameCommands& was, const FrameCommands& now, int width,
                                      int height);
    static constexpr size_t kMaxRects = 48;
    // After plan: the command of `now` has its equal in `was`.
    bool unchanged(size_t i) const { return i < unchanged_.size() && unchanged_[i]; }

  private:
    void changedBoxes(const FrameCommands& was, const FrameCommands& now);
    void merge();
    bool growForInexact(const FrameCommands& now);

    std::vector<SDL_Rect> rects_;
    std::vector<char> matched_;
    std::vector<char> unchanged_;
    // The earlier frame's commands by hash: the first index, then the next of the same hash.
    std::unordered_map<uint64_t, uint32_t> firstOfHash_;
    std::vector<uint32_t> nextOfHash_;
};

// True when a and b share at least one pixel.
inline bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace eng::sdl
