// IntervalActions.h: actions that take time: move, scale, rotate, fade, tint, delay, and the
// combinators Sequence, Spawn, Repeat, RepeatForever and the easing wrappers.
// Game thread only, like every action (Action.h).
#pragma once

#include <cstdint>
#include <vector>

#include "scene/Action.h"
#include "scene/Color.h"
#include "scene/Geometry.h"

namespace scene {

// Moves the target from where it is when the action starts to `position` (parent space).
class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveTo* clone() const override;

 protected:
  Vec2 start_, end_;
};

// Moves the target by `delta` from where it is when the action starts.
class MoveBy : public MoveTo {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  MoveBy* clone() const override;

 private:
  Vec2 delta_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 private:
  float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Rotates to an angle in degrees (clockwise) the short way round.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  float start_ = 0, end_ = 0, diff_ = 0;
};

// Rotates by `degrees` (clockwise; may exceed a full turn).
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;

 private:
  float start_ = 0, delta_ = 0;
};

class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, std::uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 protected:
  std::uint8_t start_ = 255, end_ = 255;
};

// FadeTo 255 and FadeTo 0.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, const Color3B& color);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;

 private:
  Color3B start_, end_;
};

// Does nothing for its duration; the gap in a Sequence.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  DelayTime* clone() const override;
};

// Runs actions one after the other; the time left over by one goes to the next in the same
// frame, so `Sequence(MoveTo(0.3), CallFunc)` calls back on the frame the move ends.
// Null entries are skipped (a trailing nullptr is allowed).
class Sequence : public ActionInterval {
 public:
  template <typename... Actions>
  static Sequence* create(Actions... actions) {
    return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
  }
  static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void update(float t) override;
  void stop() override;
  Sequence* clone() const override;

 private:
  float advance(float dt);

  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::size_t index_ = 0;
  bool currentStarted_ = false;
};

// Runs actions side by side; done when the longest is.
class Spawn : public ActionInterval {
 public:
  template <typename... Actions>
  static Spawn* create(Actions... actions) {
    return createWithActions({static_cast<FiniteTimeAction*>(actions)...});
  }
  static Spawn* createWithActions(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;
  Spawn* clone() const override;

 private:
  std::vector<RefPtr<FiniteTimeAction>> actions_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  void stop() override;
  Repeat* clone() const override;

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned count_ = 0;
};

// Runs an action again and again until stopped; never done.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
  RepeatForever* clone() const override;

 private:
  RefPtr<FiniteTimeAction> inner_;
};

// Runs a simple interval action on an eased time curve: t^rate (EaseIn), 1-(1-t)^rate
// (EaseOut), or both halves (EaseInOut). Wrap move, scale, rotate, fade or tint actions.
class EaseRate : public ActionInterval {
 public:
  enum class Kind { In, Out, InOut };
  static EaseRate* create(Kind kind, ActionInterval* action, float rate);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  EaseRate* clone() const override;

 private:
  RefPtr<ActionInterval> inner_;
  Kind kind_ = Kind::InOut;
  float rate_ = 2.0f;
};

inline EaseRate* EaseIn(ActionInterval* action, float rate) {
  return EaseRate::create(EaseRate::Kind::In, action, rate);
}
inline EaseRate* EaseOut(ActionInterval* action, float rate) {
  return EaseRate::create(EaseRate::Kind::Out, action, rate);
}
inline EaseRate* EaseInOut(ActionInterval* action, float rate) {
  return EaseRate::create(EaseRate::Kind::InOut, action, rate);
}

}  // namespace scene
