// The engine's stock actions. "By" actions and repeats re-read the node's current value each
// time they start; a sequence carries the time one action leaves over into the next.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/actions/action.h"
#include "platform/core/types.h"

namespace eng {

// ---- interval actions ----

class MoveTo : public ActionInterval {
  public:
    static std::shared_ptr<MoveTo> create(float d, Vec2 to);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
  public:
    static std::shared_ptr<MoveBy> create(float d, Vec2 delta);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    Vec2 start_, delta_;
};

class JumpBy : public ActionInterval {
  public:
    static std::shared_ptr<JumpBy> create(float d, Vec2 delta, float height, int jumps);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    Vec2 start_, delta_;
    float height_ = 0;
    int jumps_ = 1;
};

class ScaleTo : public ActionInterval {
  public:
    static std::shared_ptr<ScaleTo> create(float d, float s);
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static std::shared_ptr<ScaleBy> create(float d, float s);
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;

  private:
    float byX_ = 1, byY_ = 1;
};

// Takes the short way round.
class RotateTo : public ActionInterval {
  public:
    static std::shared_ptr<RotateTo> create(float d, float degrees);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    float to_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
  public:
    static std::shared_ptr<RotateBy> create(float d, float degrees);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;

  private:
    float by_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
  public:
    static std::shared_ptr<FadeTo> create(float d, uint8_t opacity);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    void startWithTarget(Node* t) override;
    void update(float t) override;

  protected:
    uint8_t from_ = 0, to_ = 0;
};

class FadeIn : public FadeTo {  // to 255
  public:
    static std::shared_ptr<FadeIn> create(float d);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class FadeOut : public FadeTo {  // to 0
  public:
    static std::shared_ptr<FadeOut> create(float d);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class DelayTime : public ActionInterval {
  public:
    static std::shared_ptr<DelayTime> create(float d);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    ActionPtr reverse() const override;
};

// Progress timers: percentage from -> to.
class ProgressFromTo : public ActionInterval {
  public:
    static std::shared_ptr<ProgressFromTo> create(float d, float from, float to);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    ActionPtr reverse() const override;
    void update(float t) override;

  private:
    float from_ = 0, to_ = 0;
};

// Frame animation: swaps the sprite's image through the files, delay seconds each; restores
// the original image at the end when restoreOriginal is set.
class Animate : public ActionInterval {
  public:
    static std::shared_ptr<Animate> create(const std::vector<std::string>& files, float delay,
                                           bool restoreOriginal = false);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    std::vector<std::string> files_;
    float delay_ = 0;
    bool restore_ = false;
    std::string original_;
    int lastFrame_ = -1;
};

// ---- composition ----

class Sequence : public ActionInterval {
  public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Sequence> create(A... actions) {
        return create(std::vector<FiniteTimeActionPtr>{actions...});
    }
    ActionPtr clone() const override;
    bool mayReachOut() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void advanceTo(double seconds) override;
    void update(float t) override;
    void stop() override;

  private:
    void run(double time);
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<double> ends_;    // cumulative end time of each action (seconds)
    int current_ = -1;            // index of the action under way, -1 before the first
    bool stoppingChild_ = false;  // its stop hook is running: stopping us must not rerun it
};

class Spawn : public ActionInterval {
  public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Spawn> create(A... actions) {
        return create(std::vector<FiniteTimeActionPtr>{actions...});
    }
    ActionPtr clone() const override;
    bool mayReachOut() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void advanceTo(double seconds) override;
    void update(float t) override;
    void stop() override;

  private:
    void run(double time);
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<bool> finished_;
};

// Runs the inner action `times` times, restarting it (so it re-reads the node) each time.
class Repeat : public ActionInterval {
  public:
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr inner, unsigned times);
    ActionPtr clone() const override;
    bool mayReachOut() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void advanceTo(double seconds) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;

  private:
    void run(double time);
    FiniteTimeActionPtr inner_;
    unsigned times_ = 1;
    unsigned total_ = 0;          // completed runs
    bool stoppingInner_ = false;  // its stop hook is running: stopping us must not rerun it
};

class RepeatForever : public Action {
  public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<ActionInterval> inner);
    ActionPtr clone() const override;
    bool mayReachOut() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void update(float) override {}
    void stop() override;
    bool isDone() const override { return false; }

  private:
    std::shared_ptr<ActionInterval> inner_;
    double elapsed_ = 0;   // seconds since the start
    double runStart_ = 0;  // seconds at which the current run of the inner action began
    bool firstTick_ = true;
    bool stoppingInner_ = false;  // its stop hook is running: stopping us must not rerun it
};

class EaseBackOut : public ActionInterval {
  public:
    static std::shared_ptr<EaseBackOut> create(std::shared_ptr<ActionInterval> inner);
    ActionPtr clone() const override;
    bool mayReachOut() const override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

  private:
    std::shared_ptr<ActionInterval> inner_;
};

// ---- instant actions ----

class Show : public ActionInstant {
  public:
    static std::shared_ptr<Show> create();
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    ActionPtr reverse() const override;
    void update(float) override;
};

class Hide : public ActionInstant {
  public:
    static std::shared_ptr<Hide> create();
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    ActionPtr reverse() const override;
    void update(float) override;
};

// Takes the node out of its parent for good (its actions and timers end; it is released when
// nothing else holds it): for what is shown a while and then never again.
class RemoveSelf : public ActionInstant {
  public:
    static std::shared_ptr<RemoveSelf> create();
    ActionPtr clone() const override;
    void update(float) override;
};

class Place : public ActionInstant {
  public:
    static std::shared_ptr<Place> create(Vec2 p);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    void update(float) override;

  private:
    Vec2 p_;
};

// Calls back with no argument, or with the node (CallFuncN).
class CallFunc : public ActionInstant {
  public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    ActionPtr clone() const override;
    void update(float) override;

  private:
    std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
  public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    ActionPtr clone() const override;
    void update(float) override;

  private:
    std::function<void(Node*)> fn_;
};

// Swaps a sprite's image.
class SetTexture : public ActionInstant {
  public:
    static std::shared_ptr<SetTexture> create(const std::string& file);
    ActionPtr clone() const override;
    bool mayReachOut() const override { return false; }
    void update(float) override;

  private:
    std::string file_;
};

}  // namespace eng
