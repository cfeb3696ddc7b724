// InstantActions.h: actions that happen at once: call-backs, show, hide, place, remove.
// Game thread only, like every action (Action.h).
#pragma once

#include <functional>

#include "scene/Action.h"
#include "scene/Geometry.h"

namespace scene {

// Calls a function; the usual last step of a Sequence. The function may stop or remove the
// node it runs on: the rest of the sequence is then dropped.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> function);
  CallFunc* clone() const override;

 protected:
  void execute() override;

 private:
  std::function<void()> function_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);
  CallFuncN* clone() const override;

 protected:
  void execute() override;

 private:
  std::function<void(Node*)> function_;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  Show* clone() const override { return create(); }

 protected:
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  Hide* clone() const override { return create(); }

 protected:
  void execute() override;
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  Place* clone() const override { return create(position_); }

 protected:
  void execute() override;

 private:
  Vec2 position_;
};

// Removes the node from its parent, with cleanup.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create();
  RemoveSelf* clone() const override { return create(); }

 protected:
  void execute() override;
};

}  // namespace scene
