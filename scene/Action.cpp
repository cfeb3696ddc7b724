// Action.cpp: stepping with exact carry-over of unused time.
#include "scene/Action.h"

#include <algorithm>

namespace scene {

namespace {
// Float frame times summed over a duration fall a hair short; treat that as finished.
constexpr double kEpsilon = 1e-6;
}  // namespace

void Action::startWithTarget(Node* target) {
  target_ = target;
  originalTarget_ = target;
  done_ = false;
}

void Action::stop() {
  target_ = nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
  duration_ = std::max(0.0f, duration);
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0.0;
}

float ActionInterval::step(float dt) {
  if (done_) return dt;
  double need = duration_ - elapsed_;
  if (dt + kEpsilon >= need) {
    elapsed_ = duration_;
    done_ = true;
    update(1.0f);
    return static_cast<float>(std::max(0.0, dt - need));
  }
  elapsed_ += dt;
  update(static_cast<float>(elapsed_ / duration_));
  return 0.0f;
}

float ActionInstant::step(float dt) {
  if (!done_) {
    done_ = true;
    execute();
  }
  return dt;
}

}  // namespace scene
