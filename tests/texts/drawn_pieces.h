// What a frame draws, piece by piece in drawing order, as a renderer is handed it: each
// picture (a sprite, a button, a bar, a skeleton's attachment) and each text, with the node that
// drew it and where it lands in world space. A text can then be asked which pictures drawn after
// it hide it: where their pixels (read from the pack's images) are opaque over the text's box.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/label.h"
#include "platform/render/renderer.h"

namespace texts_test {

struct Piece {
    const eng::Node* node = nullptr;
    const eng::Label* label = nullptr;         // a text; else a picture
    const eng::Texture* texture = nullptr;     // a picture's image
    eng::Rect src, dst;                        // texture pixels (origin bottom left); node space
    std::vector<eng::TexturedVertex> corners;  // a mesh's triangles, three corners each
    eng::DrawParams params;
};

// The pieces of the tree under root in drawing order (z < 0 children before their parent, the
// rest after; invisible subtrees left out). Particles are left out: their bursts fly over
// everything for a moment, by design.
std::vector<Piece> drawnPieces(eng::Node& root);

// The images' pixels, read once each from the pack (or from the bytes a texture holds).
class Opacity {
  public:
    explicit Opacity(std::string assetRoot) : root_(std::move(assetRoot)) {}
    // The alpha (0..255) of the texel at (x, y), texture pixels, origin bottom left; 255 for an
    // image that cannot be read (counted as hiding whatever it is drawn over).
    int at(const eng::Texture& texture, float x, float y);

  private:
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;  // rows from the top
    };
    const Image& image(const eng::Texture& texture);
    std::string root_;
    std::map<std::string, Image> images_;
};

// The share (0..1) of the text's box that the picture, drawn after it, hides: sampled on a grid
// over the box, a sample counts where the picture's alpha times its opacity is at least half.
double hiddenShare(const Piece& text, const Piece& picture, Opacity& opacity);

// The share (0..1) of a picture's opaque part (alpha times opacity at least half, sampled on a
// grid over it) that lies outside the world rectangle `view`; 0 for a picture that shows
// nothing inside it (wholly away) or nothing at all.
double shareOutside(const Piece& picture, const eng::Rect& view, Opacity& opacity);

// A short name for what drew a piece: its image and its tag ("Coin_box.png #7").
std::string describe(const Piece& piece);

}  // namespace texts_test
