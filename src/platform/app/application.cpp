// The application delegate registers with the engine in use when it is made.
#include "platform/app/application.h"

#include "platform/engine.h"

namespace eng {

// Links the application delegate to the current engine and forwards its requests there. Without an
// engine, construction registers nothing and the lookups fall back to null or "en", while
// setAnimationInterval() needs a current engine.
Application::Application() {
    if (Engine* e = Engine::currentOrNull()) e->setApplication(this);
}

Application::~Application() {
    // Unregisters only itself: if a later delegate has taken the place, it stays.
    if (Engine* e = Engine::currentOrNull(); e && e->application() == this)
        e->setApplication(nullptr);
}

int Application::run() {
    const bool launched = applicationDidFinishLaunching();
    // The launch's saves are one write, on disk by the time the native start returns.
    if (Engine* e = Engine::currentOrNull()) e->store().flushPending();
    return launched ? 0 : 1;
}

void Application::setAnimationInterval(double seconds) {
    Engine::current().director().setAnimationInterval(seconds);
}

std::string Application::getCurrentLanguageCode() const {
    Engine* e = Engine::currentOrNull();
    return e ? e->platform().getCurrentLanguageCode() : std::string("en");
}

Application* Application::sharedApplication() {
    Engine* e = Engine::currentOrNull();
    return e ? e->application() : nullptr;
}

}  // namespace eng
