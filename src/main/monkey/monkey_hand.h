// The monkey player's hand: random moves a child or a phone makes (taps, drags, wandering
// drags, two fingers, back presses, tilts, trips to the background, a re-created surface,
// screenshots, Java callbacks), sent as driver commands. It aims at what the scene shows: at
// buttons and at the nodes the scene's layers name more often than at bare background, so that
// it gets through the menus into the levels; in the hall many of its drags and some taps go
// where a child's would (monkey_aim.h), so that it gets into the rooms and to the results.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/monkey/monkey_aim.h"
#include "platform/core/types.h"

namespace eng {
class Random;
}

namespace glimmora {

class Driver;

class MonkeyHand {
  public:
    // send runs one driver command (the monkey checks its answer); frame runs one frame and
    // watches it. Both are called for every step, so every frame of a move is watched.
    MonkeyHand(Driver& driver, eng::Random& random, std::function<void(const std::string&)> send,
               std::function<void()> frame);

    // Plays one random move and returns its kind ("tap", "drag", ...).
    std::string playOne();
    // The classes of the game layers shown when the latest move began (a scene's layer and
    // the popups over it).
    const std::vector<std::string>& layersSeen() const { return layers_; }
    // Lifts every finger and brings the app back to the foreground.
    void letGo();

  private:
    struct Target {
        eng::Rect box;  // on screen, design units
        double weight;
        bool button;
        bool pause;         // an image named like a pause button
        std::string field;  // the layer field that names it (a customer, a tool); empty: none
    };
    struct Move {
        const char* name;
        double weight;
        void (MonkeyHand::*play)();
    };
    static const std::vector<Move>& moves();

    void look();
    // The design space, where the game draws.
    eng::Rect screen() const;
    eng::Vec2 anywhere();
    eng::Vec2 somewhere();
    eng::Vec2 aButton();
    eng::Vec2 somethingNamed();
    eng::Vec2 pointOn(const Target& t);
    int between(int lo, int hi);
    void frames(int n);
    void touch(const char* phase, eng::Vec2 p, int finger);
    void slide(eng::Vec2& at, eng::Vec2 to, int steps, int finger);

    void tap();
    void drag();
    void wander();
    void twoFingers();
    void back();
    void tilt();
    void lifecycle();
    void surface();
    void java();
    void idle();
    void screenshot();

    Driver& driver_;
    eng::Random& random_;
    std::function<void(const std::string&)> send_;
    std::function<void()> frame_;
    HallAim hallAim_;
    std::vector<Target> targets_;
    std::vector<std::string> layers_;
    double totalWeight_ = 0;
    std::vector<int> down_;  // fingers down now
    bool background_ = false;
};

}  // namespace glimmora
