// Animate.h: frame-by-frame sprite animation.
// Game thread only, like every action and sprite frame.
#pragma once

#include <vector>

#include "scene/IntervalActions.h"
#include "scene/SpriteFrame.h"

namespace scene {

// A list of sprite frames shown for `delayPerUnit` seconds each, `loops` times over.
class Animation : public Ref {
 public:
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                           float delayPerUnit, unsigned loops = 1);
  const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
  float getDelayPerUnit() const { return delayPerUnit_; }
  unsigned getLoops() const { return loops_; }
  // Whether Animate puts the sprite's first frame back when it ends or is stopped.
  void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
  bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
  float getDuration() const { return delayPerUnit_ * frames_.size() * loops_; }

 protected:
  Animation() = default;

 private:
  std::vector<RefPtr<SpriteFrame>> frames_;
  float delayPerUnit_ = 0.1f;
  unsigned loops_ = 1;
  bool restoreOriginalFrame_ = false;
};

// Runs an Animation on a Sprite (other nodes are left alone). Frame k shows from
// k x delay to (k + 1) x delay; the last frame stays at the end unless the animation
// restores the original one. Wrap in RepeatForever for an endless loop.
class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Animate* clone() const override;
  Animation* getAnimation() const { return animation_.get(); }

 private:
  RefPtr<Animation> animation_;
  RefPtr<SpriteFrame> original_;
  int shown_ = -1;
};

}  // namespace scene
