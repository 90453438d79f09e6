// An image file drawn through the software renderer the ways the game draws pictures: upright
// at its size, scaled, squeezed, turned, mirrored, faded, and blown up past the output, all in
// one frame (see draw_check.h for what the frame may cost).
#include <string>

#include "draw_check.h"
#include "fuzz_support.h"
#include "platform/core/sprite.h"
#include "platform/director/director.h"
#include "platform/engine.h"

namespace {

struct Pose {
    float x, y;            // design units
    float scaleX, scaleY;  //
    float rotation;        // degrees
    bool flip;
    uint8_t opacity;
};

constexpr Pose kPoses[] = {
    {384, 512, 1, 1, 0, false, 255},     {120, 900, 3, 0.5f, 30, false, 200},
    {384, 512, 0.1f, 8, 200, true, 255}, {700, 100, 12, 12, 45, false, 128},
    {384, 512, 1, 1, 90, false, 255},    {-50, 512, 40, 0.05f, 10, false, 255},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::drawingEngine();
    fuzz::writeFile(fuzz::scratchFolder() + "pic.png", std::string(fuzz::bytesOf(data, size)));
    auto scene = eng::Scene::create();
    for (const Pose& p : kPoses) {
        auto sprite = eng::Sprite::create("pic.png");
        sprite->setPosition(p.x, p.y);
        sprite->setScaleX(p.scaleX);
        sprite->setScaleY(p.scaleY);
        sprite->setRotation(p.rotation);
        sprite->setFlipX(p.flip);
        sprite->setOpacity(p.opacity);
        scene->addChild(sprite);
    }
    fuzz::drawTwiceWithinMemory(engine, *scene);
    fuzz::checkLogLines(engine.events());
    return 0;
}
