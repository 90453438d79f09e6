// The native entry points: library load keeps the Java VM; the first surface creates and runs
// the single GameApp; a re-created surface only refreshes the drawing state and tells observers.
#include "launch/native_entry.h"

#include <memory>

#include "bridge/java_vm.h"
#include "launch/game_app.h"
#include "platform/engine.h"

namespace glimmora {

namespace {
std::unique_ptr<GameApp> gApp;
}

int32_t nativeLibraryLoad(void* javaVM) {
    setJavaVM(javaVM);
    return kJniVersion14;
}

void nativeSurfaceCreated(int width, int height) {
    eng::Engine& engine = eng::Engine::current();
    eng::Director& director = engine.director();
    if (!director.hasView()) {
        // The frame size must be known before the launch builds the first scene.
        director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
        gApp.reset();
        gApp = std::make_unique<GameApp>();
        gApp->run();
        return;
    }
    director.resetDrawingState();
    engine.notifications().postNotification(eng::kEventComeToForeground);
}

void nativeShutdown() {
    gApp.reset();
}

}  // namespace glimmora
