// Sprites: an image by asset file name, anchor at its centre, content size = image size.
#pragma once

#include <string>

#include "platform/core/node.h"
#include "platform/core/texture.h"
#include "platform/render/renderer.h"

namespace eng {

class Sprite : public Node {
  public:
    static constexpr NodeKind kKind = NodeKind::Sprite;
    Sprite();
    // A sprite of the named image (a placeholder when it cannot be read). Never null.
    static std::shared_ptr<Sprite> create(const std::string& file);
    static std::shared_ptr<Sprite> create();  // no image, size 0 x 0
    const char* className() const override { return "Sprite"; }

    // Swaps the image; the content size follows it.
    void setTexture(const TexturePtr& tex);
    void setTexture(const std::string& file);
    const TexturePtr& getTexture() const { return texture_; }
    std::string textureName() const { return texture_ ? texture_->name : std::string(); }
    void setFlipX(bool f) { flipX_ = f; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipY() const { return flipY_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
    bool coversOutput(Renderer& renderer, const AffineTransform& toWorld) override;

  private:
    DrawParams drawParams(const AffineTransform& toWorld) const;
    TexturePtr texture_;
    bool flipX_ = false, flipY_ = false;
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace eng
