// Sprites draw their whole image as their content rectangle.
#include "platform/core/sprite.h"

#include "platform/engine.h"

namespace eng {

Sprite::Sprite() {
    addKind(kKind);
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

// Each swap overwrites the content size, so a size set by hand before it is lost. A null texture
// gives 0 x 0, and draw() then returns early.
void Sprite::setTexture(const TexturePtr& tex) {
    texture_ = tex;
    setContentSize(tex ? tex->size : Size());
}

void Sprite::setTexture(const std::string& file) {
    setTexture(Engine::current().textures().addImage(file));
}

DrawParams Sprite::drawParams(const AffineTransform& toWorld) const {
    DrawParams p;
    p.toWorld = toWorld;
    p.opacity = getOpacity();
    p.tint = getColor();
    p.flipX = flipX_;
    p.flipY = flipY_;
    return p;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_) return;
    // The source is the whole image and the destination the content rectangle, so a content size
    // changed after setTexture() stretches the picture instead of cropping it.
    const Size s = texture_->size;
    renderer.drawTexture(*texture_, Rect(0, 0, s.width, s.height),
                         Rect(0, 0, contentSize_.width, contentSize_.height), drawParams(toWorld));
}

bool Sprite::coversOutput(Renderer& renderer, const AffineTransform& toWorld) {
    // Below full opacity, whatever lies behind still shows through.
    if (!texture_ || getOpacity() != 255) return false;
    // Cheap first: the picture's box must reach over the whole design area.
    const Size design = Director::currentDesignSize();
    const Rect box = toWorld.applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
    // This test can only rule a sprite out: a rotated picture's box also spans corners the picture
    // leaves bare, so the renderer has the final say.
    if (box.minX() > 0 || box.minY() > 0 || box.maxX() < design.width || box.maxY() < design.height)
        return false;
    const Size s = texture_->size;
    return renderer.coversOutput(*texture_, Rect(0, 0, s.width, s.height), drawParams(toWorld));
}

}  // namespace eng
