// The autoplay's hand on the device and its eyes: touches in design units, the back key and
// tilts go in through the engine's input queue, exactly as a window or a phone delivers them;
// frames pass between them; a look at the node tree on stage is taken after the frame.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "main/autoplay/scene_view.h"
#include "platform/core/types.h"
#include "platform/input/touch.h"

namespace eng {
class Engine;
}

namespace glimmora::autoplay {

// The autoplay cannot go on: what it waited for did not come. Says where it stood.
class Stuck : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The first visible thing showing the picture; Stuck, naming it, when there is none.
const Seen& need(const SceneView& view, std::string_view picture);

// The player closed the window (the frame runner said stop).
struct Stopped {};

// How the player plays: how long it thinks before each action, and what the parent's options
// let it do instead of dragging and tilting.
struct PlayStyle {
    double think = 0;          // seconds of game time before each action
    bool taps = false;         // tap to move: taps only, never a move event
    bool tiltByTouch = false;  // the mixing room's bottle and jar tilted by touch, no tilt samples
};

class Hand {
  public:
    // Runs one frame (paced and drawn in a window, at once headless); false: stop playing.
    using FrameRunner = std::function<bool()>;

    Hand(eng::Engine& engine, FrameRunner runFrame, PlayStyle style = {});

    const PlayStyle& style() const { return style_; }
    // What the hand has sent so far: move events and tilt samples.
    int movesSent() const { return movesSent_; }
    int tiltsSent() const { return tiltsSent_; }
    // The pause of a slow player before an action (none unless the style thinks).
    void think();

    // One touch event, then one frame.
    void down(eng::Vec2 p);
    void move(eng::Vec2 p);
    void up(eng::Vec2 p);
    // One back-key press, then one frame.
    void back();
    // Down, a frame, up, a frame.
    void tap(eng::Vec2 p);
    // Down at `from`, a frame; one move a frame along the line for `seconds` (at least one,
    // the last exactly at `to`); up at `to`, a frame.
    void drag(eng::Vec2 from, eng::Vec2 to, double seconds);
    // One accelerometer sample (x in g, the device held upright otherwise), then two frames:
    // the one it is dispatched in and one for the room to act on it.
    void tilt(double x);

    void frames(int n);
    void wait(double seconds);
    // Runs frames until `seen` holds for a fresh look, looking every `every` frames, for at
    // most `seconds`; false when it never held.
    bool waitFor(const std::function<bool(const SceneView&)>& seen, double seconds, int every = 1);

    // The scene as it stands after the last frame.
    const SceneView& look();
    double now() const;  // game time, seconds
    eng::Engine& engine() { return engine_; }

  private:
    void touch(eng::TouchPhase phase, eng::Vec2 p);
    void frame();

    eng::Engine& engine_;
    FrameRunner runFrame_;
    PlayStyle style_;
    int movesSent_ = 0;
    int tiltsSent_ = 0;
    SceneView view_;
    uint64_t lookedAt_ = ~uint64_t(0);  // the frame the view was taken after
};

// Waits until the picture shows at a size that holds from one look to the next (what grows
// in has stopped growing) and gives its middle; Stuck, saying `what` was awaited, when it does
// not within `seconds`.
eng::Vec2 settled(Hand& hand, std::string_view picture, double seconds, const char* what);

}  // namespace glimmora::autoplay
