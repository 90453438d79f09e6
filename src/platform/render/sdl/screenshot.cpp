// The frame is drawn into an off-screen image of the window's size with the frame's own view
// (the design space stretched over it), then written out.
#include "platform/render/sdl/screenshot.h"

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render/sdl/image_loader.h"
#include "platform/render/sdl/render_log.h"
#include "platform/render/sdl/sdl_renderer.h"

namespace eng::sdl {

std::string saveScreenshot(Engine& engine, const std::string& path) {
    Director& director = engine.director();
    const Size frame = director.getFrameSize();
    const Size design = director.getWinSize();
    Renderer* renderer = &engine.renderer();
    // An off-screen software renderer draws it on its own surface, redrawing only what changed
    // since its last picture.
    if (Scene* scene = director.getRunningScene()) {
        if (SDL_Surface* frameSurface = drawFrameNow(*renderer, *scene, frame)) {
            std::vector<std::string> notes;
            const std::string error = savePng(frameSurface, path, notes);
            for (const std::string& note : notes) logRenderLine("Saving " + path + ": " + note);
            if (error.empty()) return {};
            logRenderLine("Cannot save " + path + ": " + error);
            return "cannot write " + path;
        }
    }
    std::unique_ptr<Renderer> own;
    if (!renderer->canDrawOffscreen()) {
        own = makeSoftwareRenderer(frame);
        if (!own) return "no software renderer";
        renderer = own.get();
    }
    Texture image;
    image.size = frame;
    if (!renderer->clearTexture(image, Color4F{0, 0, 0, 1})) return "cannot draw off screen";
    if (Scene* scene = director.getRunningScene())
        renderer->drawToTexture(image, *scene, AffineTransform::identity(),
                                Rect(0, 0, design.width, design.height));
    if (!renderer->saveTextureAsPng(image, path)) return "cannot write " + path;
    return {};
}

}  // namespace eng::sdl
