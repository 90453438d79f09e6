// Sprites draw their whole image as their content rectangle.
#include "platform/core/sprite.h"

#include "platform/engine.h"

namespace eng {

// Giving a sprite an image by file name or by pointer ends in the TexturePtr overload of
// setTexture, which keeps texture and content size in step; draw then stretches the full image
// over the content size.
Sprite::Sprite() {
    anchor_ = {0.5f, 0.5f};
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_shared<Sprite>();
    s->setTexture(file);
    return s;
}

std::shared_ptr<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

void Sprite::setTexture(const TexturePtr& tex) {
    texture_ = tex;
    // A null texture shrinks the content to 0 x 0, and draw then skips the sprite.
    setContentSize(tex ? tex->size : Size());
}

void Sprite::setTexture(const std::string& file) {
    setTexture(Engine::current().textures().addImage(file));
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_) return;
    DrawParams p;
    p.toWorld = toWorld;
    p.opacity = getOpacity();
    p.tint = getColor();
    p.flipX = flipX_;
    p.flipY = flipY_;
    const Size s = texture_->size;
    renderer.drawTexture(*texture_, Rect(0, 0, s.width, s.height),
                         Rect(0, 0, contentSize_.width, contentSize_.height), p);
}

}  // namespace eng
