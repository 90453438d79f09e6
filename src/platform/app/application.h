// The application delegate: the engine calls it once when the app has launched and again when
// it goes to the background or comes back. There is one per engine.
#pragma once

#include <string>

namespace eng {

class Application {
  public:
    Application();
    virtual ~Application();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Runs the launch callback.
    int run();
    // Seconds per frame.
    void setAnimationInterval(double seconds);
    // The device's two-letter language code.
    std::string getCurrentLanguageCode() const;

    static Application* sharedApplication();
};

}  // namespace eng
