// ActivityIndicator.h: the spinning busy indicator shown while a long task runs.
#pragma once

#include <vector>

#include "scene/Node.h"
#include "scene/Ref.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

namespace tarnwick {

// A sprite on the frames of "ccactivityindicator.plist" ("ccactivityindicator_1.gif" to
// "_12.gif"), scaled 2.0 and centred in the window. Animating shows the 12 frames in a loop,
// 0.1 s each. Stopped, the sprite hides when hides-when-stopped is true (the default) and
// otherwise stays on its current frame. Setting the indicator's position moves the sprite.
// Game thread only.
class ActivityIndicator : public scene::Node {
 public:
  static ActivityIndicator* create();
  bool init() override;

  // No effect when already animating.
  void startAnimating();
  // No effect when not animating.
  void stopAnimating();
  bool isAnimating() const { return animating; }
  void setHidesWhenStopped(bool hides);
  bool getHidesWhenStopped() const { return hidesWhenStopped; }

  using Node::setPosition;
  void setPosition(const scene::Vec2& position) override;
  // Attaching applies the hide rule.
  void onEnter() override;

  scene::Sprite* getSpinner() const { return spinner; }
  std::size_t frameCount() const { return frames.size(); }

  static constexpr float kFrameSeconds = 0.1f;

 protected:
  ActivityIndicator() = default;

 private:
  void applyHideRule();

  scene::Sprite* spinner = nullptr;  // child
  std::vector<scene::RefPtr<scene::SpriteFrame>> frames;
  bool animating = false;
  bool hidesWhenStopped = true;
};

}  // namespace tarnwick
