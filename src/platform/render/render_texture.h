// Render targets: an off-screen image that node trees are drawn into and that can be saved as
// a PNG in the writable folder. Placed in the tree, it shows its image like a sprite (anchor
// at its centre). Drawing needs a renderer that can draw off screen; without one the calls
// fail and nothing is written.
#pragma once

#include <memory>
#include <string>

#include "platform/core/node.h"
#include "platform/core/texture.h"

namespace eng {

class RenderTexture : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::RenderTexture;
    RenderTexture();
    // An image of width x height pixels (= design units), transparent to begin with.
    static std::shared_ptr<RenderTexture> create(int width, int height);
    const char* className() const override { return "RenderTexture"; }

    // Fills the image with a colour.
    bool clear(Color4F color);
    // Draws the tree rooted at root, as the screen shows it (its ancestors' transforms
    // included), over the image: the world rectangle (0, 0, width, height) fills it.
    bool drawTree(Node& root);
    // Saves the image as fileName (a plain file name) in the writable folder. False, with one
    // log line, when the name has a folder in it or the image cannot be written.
    bool saveToFile(const std::string& fileName);

    const TexturePtr& getTexture() const { return texture_; }
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

  private:
    TexturePtr texture_;
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

// True for a plain file name: not empty, no folder separators, not "." or "..".
bool isPlainFileName(const std::string& name);

}  // namespace eng
