// The application delegate: the launch (design space, device profile, language, progress
// reset, the keys every launch writes, the first scene) and the background/foreground pair.
#pragma once

#include "platform/app/application.h"
#include "platform/core/types.h"

namespace glimmora {

// Every layout of the game is this portrait design, whatever the window; the launch gives it
// to the director.
inline constexpr eng::Size kGameDesignSize{768.f, 1024.f};

class GameApp : public eng::Application {
  public:
    ~GameApp() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// Insets of a window size in pixels: 44 on the listed phone sizes, else 0.
struct DeviceInsets {
    int width;
    int height;
};
DeviceInsets deviceInsetsFor(int windowWidth, int windowHeight);

}  // namespace glimmora
