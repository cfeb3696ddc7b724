// Action.h: the base of everything a node can run over time (move, fade, sequence...).
#pragma once

#include "scene/Ref.h"

namespace scene {

class Node;

// An action changes its target as time passes. The action manager starts it on a node
// (startWithTarget), steps it every frame with the frame's dt until isDone(), then stops it.
// Time is exact: step() returns the part of dt left over after the action finished, which a
// Sequence hands to the next action, so a chain of actions loses no time between steps.
// An action runs on one target at a time; make a new one (or clone()) for each node.
// Game thread only.
class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  virtual void startWithTarget(Node* target);
  // Advances by dt seconds; returns the unused rest of dt once the action is done, else 0.
  virtual float step(float dt) = 0;
  virtual bool isDone() const { return done_; }
  // Detaches from the target; called by the manager when the action ends or is removed.
  virtual void stop();
  // A fresh, not started copy with the same parameters.
  virtual Action* clone() const = 0;

  Node* getTarget() const { return target_; }
  // The node the action was started on, kept after stop() for inspection.
  Node* getOriginalTarget() const { return originalTarget_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }

 protected:
  Action() = default;

  Node* target_ = nullptr;
  Node* originalTarget_ = nullptr;
  bool done_ = false;
  int tag_ = kInvalidTag;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }

 protected:
  float duration_ = 0.0f;
};

// An action that spreads over its duration: update(t) is called with t rising from 0 to 1,
// and exactly 1 on the last step (also for a zero duration).
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  float step(float dt) override;
  // Sets the target's state for progress t in 0..1.
  virtual void update(float t) {}
  float getElapsed() const { return static_cast<float>(elapsed_); }

 protected:
  bool initWithDuration(float duration);

  double elapsed_ = 0.0;
};

// An action that happens at once, on its first step, using no time.
class ActionInstant : public FiniteTimeAction {
 public:
  float step(float dt) override;

 protected:
  virtual void execute() = 0;
};

}  // namespace scene
