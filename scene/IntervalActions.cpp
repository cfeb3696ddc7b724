// IntervalActions.cpp: interpolation of node properties and the time bookkeeping of the
// combinators.
#include "scene/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "scene/Node.h"

namespace scene {

namespace {

// Changes node properties over time and combines actions into larger ones. The property actions
// store an end value or delta in create, read the node's current value in startWithTarget and
// write a blend in update, where t is the fraction of the duration, possibly eased. Sequence,
// Spawn and Repeat override step instead: they feed dt to their children and return what is left
// over, so that an enclosing action can use it. After stepping a child they test target_ again,
// because a call-back may have stopped them. EaseRate drives its child through update alone.
template <typename T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

// Does not clamp t: lerp(10, 20, 1.5) gives 25.
float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// MoveTo / MoveBy

MoveTo* MoveTo::create(float duration, const Vec2& position) {
  auto* action = new MoveTo();
  action->initWithDuration(duration);
  action->end_ = position;
  return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Read at start, not in create, so a move that follows another in a Sequence begins where the
  // earlier one ended.
  start_ = target->getPosition();
}

void MoveTo::update(float t) {
  // Computed from start_ each time rather than added to the current position, so rounding does not
  // build up; a position set by other code meanwhile is overwritten.
  if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

MoveTo* MoveTo::clone() const {
  return create(duration_, end_);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* action = new MoveBy();
  action->initWithDuration(duration);
  action->delta_ = delta;
  return autoreleased(action);
}

void MoveBy::startWithTarget(Node* target) {
  // Must run first: it fills start_, from which end_ is derived. The inherited update then needs
  // only start_ and end_.
  MoveTo::startWithTarget(target);
  end_ = start_ + delta_;
}

MoveBy* MoveBy::clone() const {
  // Passes delta_, not end_, which is an absolute position valid only for the current run.
  return create(duration_, delta_);
}

// ScaleTo

ScaleTo* ScaleTo::create(float duration, float scale) {
  return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
  auto* action = new ScaleTo();
  action->initWithDuration(duration);
  action->endX_ = scaleX;
  action->endY_ = scaleY;
  return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const {
  return create(duration_, endX_, endY_);
}

// RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* action = new RotateTo();
  action->initWithDuration(duration);
  action->end_ = degrees;
  return autoreleased(action);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = std::fmod(target->getRotation(), 360.0f);
  // fmod keeps the sign of its first argument, so diff_ lies strictly between -360 and 360 and one
  // correction below is enough. From 350 to 10, diff_ is -340, which becomes 20: the node turns 20
  // degrees clockwise and ends at 370, not 10. A difference of exactly 180 or -180 keeps its
  // direction.
  diff_ = std::fmod(end_ - start_, 360.0f);
  if (diff_ > 180.0f) diff_ -= 360.0f;
  if (diff_ < -180.0f) diff_ += 360.0f;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateTo* RotateTo::clone() const {
  return create(duration_, end_);
}

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* action = new RotateBy();
  action->initWithDuration(duration);
  action->delta_ = degrees;
  return autoreleased(action);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Not reduced modulo 360, unlike RotateTo: the full delta_ is applied, so 720 makes two turns.
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const {
  return create(duration_, delta_);
}

// FadeTo / FadeIn / FadeOut / TintTo

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
  auto* action = new FadeTo();
  action->initWithDuration(duration);
  action->end_ = opacity;
  return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (target_) {
    // Rounds to nearest, since a plain cast would cut 254.99 down to 254. Fading from 255 to 0, t
    // = 0.5 gives 127.5, stored as 128.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(lerp(start_, end_, t))));
  }
}

FadeTo* FadeTo::clone() const {
  return create(duration_, end_);
}

FadeIn* FadeIn::create(float duration) {
  auto* action = new FadeIn();
  action->initWithDuration(duration);
  action->end_ = 255;
  return autoreleased(action);
}

FadeIn* FadeIn::clone() const {
  return create(duration_);
}

FadeOut* FadeOut::create(float duration) {
  auto* action = new FadeOut();
  action->initWithDuration(duration);
  action->end_ = 0;
  return autoreleased(action);
}

FadeOut* FadeOut::clone() const {
  return create(duration_);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
  auto* action = new TintTo();
  action->initWithDuration(duration);
  action->end_ = color;
  return autoreleased(action);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  // Blends each channel on its own and rounds like FadeTo; t must stay within 0 to 1 for the
  // result to fit in a byte.
  auto channel = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(lerp(a, b, t)));
  };
  target_->setColor(
      {channel(start_.r, end_.r), channel(start_.g, end_.g), channel(start_.b, end_.b)});
}

TintTo* TintTo::clone() const {
  return create(duration_, end_);
}

// DelayTime

DelayTime* DelayTime::create(float duration) {
  auto* action = new DelayTime();
  action->initWithDuration(duration);
  return autoreleased(action);
}

DelayTime* DelayTime::clone() const {
  return create(duration_);
}

// Sequence

Sequence* Sequence::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
  auto* sequence = new Sequence();
  float total = 0.0f;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    sequence->actions_.emplace_back(action);
    // The total is fixed here; update uses it to turn a fraction into seconds.
    total += action->getDuration();
  }
  sequence->initWithDuration(total);
  return autoreleased(sequence);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No child is started yet. advance starts each one when its turn comes, so it reads the node's
  // state as its predecessors left it.
  index_ = 0;
  currentStarted_ = false;
}

float Sequence::advance(float dt) {
  // One call can pass through several children. With children of 0.3 and 0.5 seconds, a dt of 0.4
  // finishes the first, and the 0.1 it returns goes to the second.
  while (index_ < actions_.size()) {
    FiniteTimeAction* current = actions_[index_].get();
    if (!currentStarted_) {
      current->startWithTarget(target_);
      currentStarted_ = true;
    }
    dt = current->step(dt);
    // A call-back inside may have stopped this sequence (stopAllActions, removal).
    if (!target_) return 0.0f;
    if (!current->isDone()) return 0.0f;
    // Stop the finished child before moving on; stop() relies on children before index_ having
    // been stopped already.
    current->stop();
    ++index_;
    currentStarted_ = false;
  }
  // Also reached at once for an empty list, which then returns all of dt.
  done_ = true;
  return dt;
}

float Sequence::step(float dt) {
  if (done_) return dt;
  // Kept up to date here as well, because update measures its goal against it.
  elapsed_ += dt;
  return advance(dt);
}

void Sequence::update(float t) {
  // Used under an easing wrapper: move forward to the eased time.
  double goal = static_cast<double>(t) * duration_;
  // Time only moves forward: an eased time at or behind elapsed_ is ignored. The second test lets
  // a sequence of zero length run, where goal and elapsed_ are both 0 at t = 1.
  if (goal > elapsed_ || (t >= 1.0f && !done_)) {
    double delta = std::max(0.0, goal - elapsed_);
    elapsed_ = goal;
    advance(static_cast<float>(delta));
  }
}

void Sequence::stop() {
  // Only the current child can be running: earlier ones were stopped in advance and later ones
  // were never started.
  if (index_ < actions_.size() && currentStarted_) actions_[index_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

Sequence* Sequence::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& action : actions_) {
    // Children are cloned too, because each holds its own progress and target and cannot serve two
    // sequences.
    copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
  }
  return createWithActions(copies);
}

// Spawn

Spawn* Spawn::createWithActions(const std::vector<FiniteTimeAction*>& actions) {
  auto* spawn = new Spawn();
  float longest = 0.0f;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    spawn->actions_.emplace_back(action);
    longest = std::max(longest, action->getDuration());
  }
  spawn->initWithDuration(longest);
  return autoreleased(spawn);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // All children start together, so each reads its start value before any of them has changed the
  // node.
  for (auto& action : actions_) action->startWithTarget(target);
}

float Spawn::step(float dt) {
  if (done_) return dt;
  elapsed_ += dt;
  bool all = true;
  for (auto& action : actions_) {
    // A finished child was already stopped in an earlier step and must not be stepped again.
    if (action->isDone()) continue;
    action->step(dt);
    if (!target_) return 0.0f;
    if (action->isDone()) {
      action->stop();
    } else {
      all = false;
    }
  }
  if (!all) return 0.0f;
  done_ = true;
  // What the children return is ignored; the rest comes from the spawn's own clock. With a
  // duration of 1.0 and two steps of 0.6, elapsed_ is 1.2 and about 0.2 is passed on.
  return static_cast<float>(std::max(0.0, elapsed_ - duration_));
}

void Spawn::stop() {
  for (auto& action : actions_) {
    if (!action->isDone()) action->stop();
  }
  ActionInterval::stop();
}

Spawn* Spawn::clone() const {
  std::vector<FiniteTimeAction*> copies;
  for (const auto& action : actions_) {
    copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
  }
  return createWithActions(copies);
}

// Repeat / RepeatForever

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  auto* repeat = new Repeat();
  repeat->inner_ = action;
  repeat->times_ = times;
  repeat->initWithDuration(action ? action->getDuration() * times : 0.0f);
  return autoreleased(repeat);
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  count_ = 0;
  if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

float Repeat::step(float dt) {
  if (done_) return dt;
  // Nothing to run: finish at once and hand the whole dt on.
  if (!inner_ || times_ == 0) {
    done_ = true;
    return dt;
  }
  while (true) {
    dt = inner_->step(dt);
    if (!target_) return 0.0f;
    if (!inner_->isDone()) return 0.0f;
    inner_->stop();
    // Counts completed runs. With an inner length of 0.3, two runs and a dt of 0.7, the first run
    // leaves 0.4 and the second 0.1, which is returned.
    if (++count_ >= times_) {
      done_ = true;
      return dt;
    }
    // Restarted before the zero-length check, so the next frame finds the inner action ready to
    // step.
    inner_->startWithTarget(target_);
    // A zero-length inner action would spin; give it one run per frame.
    if (inner_->getDuration() <= 0.0f) return 0.0f;
  }
}

void Repeat::stop() {
  if (inner_ && !inner_->isDone()) inner_->stop();
  ActionInterval::stop();
}

Repeat* Repeat::clone() const {
  return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_);
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
  auto* repeat = new RepeatForever();
  repeat->inner_ = action;
  repeat->autorelease();
  return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

float RepeatForever::step(float dt) {
  // Without an inner action this idles, since isDone stays false until someone stops it.
  if (!inner_) return 0.0f;
  // Bounded so a very long frame cannot loop without end over a short inner action.
  for (int round = 0; round < 1000; ++round) {
    dt = inner_->step(dt);
    if (!target_) return 0.0f;
    if (!inner_->isDone()) return 0.0f;
    inner_->stop();
    inner_->startWithTarget(target_);
    // The inner action has already been restarted, so stopping here loses no run. Any time left
    // over after 1000 rounds is dropped.
    if (dt <= 0.0f || inner_->getDuration() <= 0.0f) return 0.0f;
  }
  return 0.0f;
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

RepeatForever* RepeatForever::clone() const {
  return create(static_cast<FiniteTimeAction*>(inner_->clone()));
}

// EaseRate

EaseRate* EaseRate::create(Kind kind, ActionInterval* action, float rate) {
  auto* ease = new EaseRate();
  ease->inner_ = action;
  ease->kind_ = kind;
  ease->rate_ = rate;
  ease->initWithDuration(action ? action->getDuration() : 0.0f);
  return autoreleased(ease);
}

void EaseRate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void EaseRate::update(float t) {
  if (!inner_) return;
  float eased = t;
  switch (kind_) {
    case Kind::In:
      eased = std::pow(t, rate_);
      break;
    case Kind::Out:
      eased = 1.0f - std::pow(1.0f - t, rate_);
      break;
    case Kind::InOut:
      // Each half is the curve squeezed into half the range, and they meet at 0.5. With rate 2, t
      // = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      eased = t < 0.5f ? 0.5f * std::pow(2.0f * t, rate_)
                       : 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), rate_);
      break;
  }
  // Guarantees that the inner action lands on its end value: with rate 0, Out would give 1 -
  // pow(0, 0) = 0 at the end.
  if (t >= 1.0f) eased = 1.0f;
  // The inner action's step is not called, so its progress comes from this value alone.
  inner_->update(eased);
}

void EaseRate::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

EaseRate* EaseRate::clone() const {
  return create(kind_, static_cast<ActionInterval*>(inner_->clone()), rate_);
}

}  // namespace scene
