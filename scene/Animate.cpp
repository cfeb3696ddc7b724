// Animate.cpp: picking the frame for the elapsed time.
#include "scene/Animate.h"

#include <algorithm>
#include <cmath>

#include "scene/Sprite.h"

namespace scene {

// Builds frame lists and plays them on a sprite. Animate takes its duration from the Animation
// when created, and ActionInterval::step() then feeds update() a progress value that is turned
// into a frame index. startWithTarget() resets the state of the run, and stop() can put back the
// frame saved there.
Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
  auto* animation = new Animation();
  for (SpriteFrame* frame : frames) {
    // Null frames are dropped, so they take up no time in getDuration().
    if (frame) animation->frames_.emplace_back(frame);
  }
  animation->delayPerUnit_ = std::max(0.0f, delayPerUnit);
  animation->loops_ = std::max(1u, loops);
  animation->autorelease();
  return animation;
}

Animate* Animate::create(Animation* animation) {
  if (!animation) return nullptr;
  auto* action = new Animate();
  action->animation_ = animation;
  action->initWithDuration(animation->getDuration());
  action->autorelease();
  return action;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No frame has index -1, so the first update() sets a frame even when the action is started
  // again.
  shown_ = -1;
  original_.reset();
  if (auto* sprite = dynamic_cast<Sprite*>(target)) original_ = sprite->getSpriteFrame();
}

void Animate::update(float t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  const auto& frames = animation_->getFrames();
  if (!sprite || frames.empty()) return;
  const double count = static_cast<double>(frames.size());
  // Which frame of which loop; the small bias keeps exact frame boundaries on the new frame.
  double position = t * count * animation_->getLoops() + 1e-6;
  // With 4 frames, 2 loops and t = 0.625, position is just over 5, and 5 mod 4 gives frame 1 of
  // the second loop. At t = 1 the modulo would wrap round to frame 0, so the last frame is chosen
  // directly.
  int index = t >= 1.0f ? static_cast<int>(frames.size()) - 1
                        : static_cast<int>(std::fmod(std::floor(position), count));
  if (index == shown_) return;
  shown_ = index;
  sprite->setSpriteFrame(frames[static_cast<std::size_t>(index)].get());
}

void Animate::stop() {
  // The frame must go back before ActionInterval::stop(), which clears target_.
  if (animation_->getRestoreOriginalFrame() && original_) {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_.get());
  }
  ActionInterval::stop();
}

Animate* Animate::clone() const {
  return create(animation_.get());
}

}  // namespace scene
