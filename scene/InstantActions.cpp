// InstantActions.cpp: the one-step actions.
#include "scene/InstantActions.h"

#include "scene/Node.h"

namespace scene {

// One-step actions: execute() does the whole job in a single call, using the inherited target_ or
// a stored function. Each create function fills in a new object and calls autorelease on it before
// returning it. The clones go back through create with the stored argument, so a copy carries the
// configuration but not the target.
CallFunc* CallFunc::create(std::function<void()> function) {
  auto* action = new CallFunc();
  action->function_ = std::move(function);
  action->autorelease();
  return action;
}

CallFunc* CallFunc::clone() const {
  return create(function_);
}

void CallFunc::execute() {
  if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
  auto* action = new CallFuncN();
  action->function_ = std::move(function);
  action->autorelease();
  return action;
}

CallFuncN* CallFuncN::clone() const {
  return create(function_);
}

void CallFuncN::execute() {
  // Both checks count: an empty std::function would throw when called, and the callee receives the
  // node pointer unchecked.
  if (function_ && target_) function_(target_);
}

Show* Show::create() {
  auto* action = new Show();
  action->autorelease();
  return action;
}

void Show::execute() {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
  auto* action = new Hide();
  action->autorelease();
  return action;
}

void Hide::execute() {
  if (target_) target_->setVisible(false);
}

Place* Place::create(const Vec2& position) {
  auto* action = new Place();
  action->position_ = position;
  action->autorelease();
  return action;
}

void Place::execute() {
  if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() {
  auto* action = new RemoveSelf();
  action->autorelease();
  return action;
}

void RemoveSelf::execute() {
  // The node may leave the tree during this call.
  if (target_) target_->removeFromParentAndCleanup(true);
}

}  // namespace scene
