// The one place SDL events become engine input.
#include "platform/input/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace eng::sdl {

namespace {
// A held arrow key tilts the device this much (in g) in its direction.
constexpr float kArrowTilt = 0.5f;
// Without this, a stick that rests slightly off centre would keep Tilt::held() true and send a
// sample every frame.
constexpr float kStickDeadZone = 0.15f;
// Touch ids of the touch screen start above the mouse's 0.
constexpr int kFirstFingerId = 1;
}  // namespace

InputPump::InputPump(Engine& engine, InputHooks hooks) : engine_(engine), hooks_(std::move(hooks)) {
    engine_.platform().setTiltsByKeys(true);
    // Keeps the first controller that opens; a failed open leaves controller_ null and the loop
    // tries the next. Pads plugged in later arrive in pump as SDL_CONTROLLERDEVICEADDED.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            controller_ = SDL_GameControllerOpen(i);
            if (controller_) break;
        }
    }
}

InputPump::~InputPump() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

// Gives a finger a small id that stays the same until it lifts. A new finger gets one more than
// the highest id in use: with 1 and 2 down and 1 lifted, the next gets 3, so it can't clash with a
// touch still down. Once all have lifted, ids start again at 1.
int InputPump::touchIdFor(long long finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    int id = kFirstFingerId;
    for (const auto& [f, used] : fingers_) id = std::max(id, used + 1);
    fingers_[finger] = id;
    return id;
}

void InputPump::sendTilt() {
    Acceleration a;
    // Opposite arrows cancel out. The right arrow with the stick fully right adds up to 1.5, which
    // the clamp below cuts to 1.
    a.x = (tilt_.right - tilt_.left) * kArrowTilt + tilt_.stickX;
    // SDL's stick y grows downwards while the tilt's y grows upwards, hence the minus.
    a.y = (tilt_.up - tilt_.down) * kArrowTilt - tilt_.stickY;
    a.x = std::clamp(a.x, -1.0, 1.0);
    a.y = std::clamp(a.y, -1.0, 1.0);
    // z fills the vector up to a length of 1 g and is -1 at rest. The right arrow alone gives x
    // 0.5, y 0 and z about -0.87. With x and y both 1 the remainder is -1, and the max keeps the
    // square root from returning NaN.
    a.z = -std::sqrt(std::max(0.0, 1.0 - a.x * a.x - a.y * a.y));
    a.timestamp = engine_.director().getTotalTime();
    engine_.input().queueAcceleration(a);
}

void InputPump::sampleTilt() {
    // A release leaves held() false but changed true, so the sample of rest still goes out. After
    // that nothing is sent until the next change.
    if (!tilt_.changed && !tilt_.held()) return;
    tilt_.changed = false;
    sendTilt();
}

void InputPump::pump(int waitMs) {
    SDL_Event ev;
    bool first = true;
    // Only the first call may block; the later ones drain the queue without waiting. If the wait
    // times out, the loop ends with nothing handled.
    while (first ? SDL_WaitEventTimeout(&ev, waitMs) : SDL_PollEvent(&ev)) {
        first = false;
        InputDispatcher& input = engine_.input();
        switch (ev.type) {
            case SDL_QUIT:
                if (hooks_.quit) hooks_.quit();
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        engine_.director().setFrameSize({static_cast<float>(ev.window.data1),
                                                         static_cast<float>(ev.window.data2)});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (!hooks_.focusIsLifecycle) break;
                        [[fallthrough]];
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Minimising a window can also take its focus, so both events may arrive;
                        // inBackground_ lets only the first call the hook.
                        if (!inBackground_ && hooks_.background) hooks_.background();
                        inBackground_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!hooks_.focusIsLifecycle) break;
                        [[fallthrough]];
                    case SDL_WINDOWEVENT_RESTORED:
                        // SDL also sends RESTORED when a maximised window returns to its normal
                        // size; inBackground_ is false then, and the hook stays quiet.
                        if (inBackground_ && hooks_.foreground) hooks_.foreground();
                        inBackground_ = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can make mouse events out of touches. Those carry SDL_TOUCH_MOUSEID and are
                // dropped, as the finger events already report the same touch.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    break;
                mouseDown_ = true;
                input.queueTouch(TouchPhase::Began, 0, {float(ev.button.x), float(ev.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                input.queueTouch(TouchPhase::Moved, 0, {float(ev.motion.x), float(ev.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                // Without the mouseDown_ test, a release whose press was not taken would end a
                // touch 0 that never began.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
                    !mouseDown_)
                    break;
                mouseDown_ = false;
                input.queueTouch(TouchPhase::Ended, 0, {float(ev.button.x), float(ev.button.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Size frame = engine_.director().getFrameSize();
                // SDL gives finger positions as fractions of the window: 0.5 across a frame 800
                // wide becomes 400.
                const Vec2 p{ev.tfinger.x * frame.width, ev.tfinger.y * frame.height};
                const int id = touchIdFor(static_cast<long long>(ev.tfinger.fingerId));
                const TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                   : TouchPhase::Moved;
                input.queueTouch(phase, id, p);
                // The id is given up only after the Ended touch is queued with it.
                if (phase == TouchPhase::Ended)
                    fingers_.erase(static_cast<long long>(ev.tfinger.fingerId));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = ev.type == SDL_KEYDOWN;
                const SDL_Keycode key = ev.key.keysym.sym;
                if (down && !ev.key.repeat &&
                    (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK)) {
                    input.queueBack();
                } else if (down && !ev.key.repeat && key == SDLK_F12) {
                    if (hooks_.screenshot) hooks_.screenshot();
                } else if (down && !ev.key.repeat && key == SDLK_F3) {
                    if (hooks_.frameRate) hooks_.frameRate();
                } else if (key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP ||
                           key == SDLK_DOWN) {
                    // Auto-repeat brings no new state; sampleTilt already repeats a held tilt.
                    if (ev.key.repeat) break;
                    int& held = key == SDLK_LEFT    ? tilt_.left
                                : key == SDLK_RIGHT ? tilt_.right
                                : key == SDLK_UP    ? tilt_.up
                                                    : tilt_.down;
                    held = down ? 1 : 0;
                    tilt_.changed = true;
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // The raw range is -32768 to 32767, so full left comes out just below -1; sendTilt
                // clamps it.
                float v = ev.caxis.value / 32767.f;
                if (std::fabs(v) < kStickDeadZone) v = 0;
                if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                    tilt_.stickX = v;
                else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                    tilt_.stickY = v;
                else
                    break;
                tilt_.changed = true;
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For this event, which is a device index, as the open call wants; for the removal
                // below it is an instance id, so the open pad's id has to be looked up to compare
                // them.
                if (!controller_) controller_ = SDL_GameControllerOpen(ev.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                // A pad unplugged with its stick pushed sends no last motion: without this the
                // device would stay tilted for ever.
                auto* pad = static_cast<SDL_GameController*>(controller_);
                if (pad &&
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != ev.cdevice.which)
                    break;
                if (pad) SDL_GameControllerClose(pad);
                controller_ = nullptr;
                tilt_.stickX = tilt_.stickY = 0;
                tilt_.changed = true;
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace eng::sdl
