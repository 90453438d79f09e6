// A particle emitter file run and drawn through the software renderer for two seconds of game
// time, at its place and turned and scaled with its parent (see draw_check.h for what a frame
// may cost).
#include <string>

#include "draw_check.h"
#include "fuzz_support.h"
#include "platform/director/director.h"
#include "platform/engine.h"
#include "platform/particles/particle_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Engine& engine = fuzz::drawingEngine();
    fuzz::writeFile(fuzz::scratchFolder() + "p.plist", std::string(fuzz::bytesOf(data, size)));
    auto scene = eng::Scene::create();
    auto system = eng::ParticleSystem::create("p.plist");
    fuzz::checkLogLines(engine.events());
    if (system->isEmpty()) return 0;
    auto holder = eng::Node::create();
    holder->setPosition(384, 512);
    holder->setRotation(25);
    holder->setScale(2.5f);
    holder->addChild(system);
    scene->addChild(holder);
    for (int frame = 1; frame <= 60; ++frame) {
        system->update(1.f / 30);
        if (frame % 20 == 0) fuzz::drawTwiceWithinMemory(engine, *scene);
    }
    fuzz::checkLogLines(engine.events());
    return 0;
}
