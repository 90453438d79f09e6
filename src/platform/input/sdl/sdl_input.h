// Turns SDL events into the engine's input and the app's lifecycle: mouse and touch screen as
// touches, Escape and Backspace as the back key, arrow keys and a gamepad stick as the
// accelerometer, minimising or losing focus as going to the background, F12 as a screenshot
// request, F3 as showing or hiding the frame rate, window resizes as a new frame size.
#pragma once

#include <functional>
#include <map>

#include "platform/input/touch.h"

namespace eng {
class Engine;
}

namespace eng::sdl {

struct InputHooks {
    std::function<void()> quit;
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void()> screenshot;
    std::function<void()> frameRate;
    // A window losing focus goes to the background; off where focus says nothing of it (a
    // browser tab, whose visibility is its lifecycle).
    bool focusIsLifecycle = true;
};

class InputPump {
  public:
    InputPump(Engine& engine, InputHooks hooks);
    ~InputPump();
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;

    // Handles every pending event; waits up to waitMs for the first one.
    void pump(int waitMs);
    // Called once before each frame: a phone's sensor keeps reporting while the device is
    // tilted, so a held tilt sends one sample per frame, and its release one sample of rest.
    void sampleTilt();

  private:
    struct Tilt {
        int left = 0, right = 0, up = 0, down = 0;
        float stickX = 0, stickY = 0;
        bool changed = false;  // since the last sample
        bool held() const { return left || right || up || down || stickX != 0 || stickY != 0; }
    };
    void sendTilt();
    int touchIdFor(long long finger);

    Engine& engine_;
    InputHooks hooks_;
    bool mouseDown_ = false;
    bool inBackground_ = false;
    Tilt tilt_;
    std::map<long long, int> fingers_;
    void* controller_ = nullptr;
};

}  // namespace eng::sdl
