// Drawing fuzzed files for real: an engine on SDL's software renderer with a small output of
// the window's proportions, frames drawn into it as the screen would be, and a watch on the
// memory a frame takes beyond what it keeps (textures made on the first draw).
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {
class Engine;
class Node;
}  // namespace eng

namespace fuzz {

// The output: a quarter of the design size in each direction.
inline constexpr int kDrawWidth = 192, kDrawHeight = 256;

// A fresh engine for this input (the previous one released) as quietEngine() makes it, but
// drawing with the software renderer into kDrawWidth x kDrawHeight.
eng::Engine& drawingEngine();

// Draws root (a scene, or any node drawn as one) into the output twice and fails when the
// second draw, whose textures all exist, needed more temporary memory than a few outputs'
// worth. The memory is watched where the sanitizers' allocator tells it (the fuzz and
// sanitizer builds); elsewhere the frames are only drawn.
void drawTwiceWithinMemory(eng::Engine& engine, eng::Node& root);

}  // namespace fuzz
