// Render targets on top of the renderer's off-screen calls; the pixels live in the renderer's
// cache on the texture.
#include "platform/render/render_texture.h"

#include "platform/engine.h"

namespace eng {

// The texture is made here, so the other methods can dereference texture_ without a null check;
// create() gives it its size.
RenderTexture::RenderTexture() : texture_(std::make_shared<Texture>()) {
    addKind(kKind);
    anchor_ = {0.5f, 0.5f};
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = std::make_shared<RenderTexture>();
    // Sizes below 1 are raised to 1, so create(0, 50) gives a 1 x 50 image.
    rt->texture_->size = Size(static_cast<float>(width > 0 ? width : 1),
                              static_cast<float>(height > 0 ? height : 1));
    rt->setContentSize(rt->texture_->size);
    return rt;
}

bool RenderTexture::clear(Color4F color) {
    return Engine::current().renderer().clearTexture(*texture_, color);
}

bool RenderTexture::drawTree(Node& root) {
    // Only the ancestors' transforms go in: the tree walk applies root's own, which would
    // otherwise count twice.
    const AffineTransform parentToWorld =
        root.getParent() ? root.getParent()->nodeToWorldTransform() : AffineTransform::identity();
    const Size s = texture_->size;
    // The view is as large as the texture, so one world unit fills one pixel.
    return Engine::current().renderer().drawToTexture(*texture_, root, parentToWorld,
                                                      Rect(0, 0, s.width, s.height));
}

bool RenderTexture::saveToFile(const std::string& fileName) {
    Engine& engine = Engine::current();
    // The name is appended to the writable path below, so a separator or ".." could lead out of
    // that folder.
    if (!isPlainFileName(fileName)) {
        engine.platform().log("Not saving \"%s\": only plain file names go to the writable folder",
                              fileName.c_str());
        return false;
    }
    Renderer& r = engine.renderer();
    // Asked first because the base renderer's off-screen calls return false without logging.
    if (!r.canDrawOffscreen()) {
        engine.platform().log("Not saving %s: no renderer can draw off screen", fileName.c_str());
        return false;
    }
    // An image never drawn into is saved as the transparent image it is.
    if (!texture_->backend && !r.clearTexture(*texture_, Color4F{0, 0, 0, 0})) return false;
    return r.saveTextureAsPng(*texture_, engine.platform().getWritablePath() + fileName);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& toWorld) {
    // Until a clear or a drawing has given the texture its pixels, there is nothing to show.
    if (!texture_->backend) return;
    DrawParams params;
    params.toWorld = toWorld;
    params.opacity = getOpacity();
    params.tint = getColor();
    const Size s = texture_->size;
    renderer.drawTexture(*texture_, Rect(0, 0, s.width, s.height), Rect(0, 0, s.width, s.height),
                         params);
}

bool isPlainFileName(const std::string& name) {
    // A std::string can hold a NUL, but a C path ends at it, so the file written could differ from
    // the name checked.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace eng
