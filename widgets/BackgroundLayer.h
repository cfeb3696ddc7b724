// BackgroundLayer.h: the game scene's full-screen background.
#pragma once

#include "scene/Layer.h"
#include "scene/Sprite.h"

namespace tarnwick {

// A layer tagged 100 holding the skin's background ("A_bg.png" or "B_bg.png") with the strip
// "banner_bg.png" at the lower-left corner of the visible area. On a frame wider than high the
// picture is turned by -90 degrees; either way it is scaled to cover the visible area and
// centred on it. Game thread only.
class BackgroundLayer : public scene::Layer {
 public:
  static constexpr int kTag = 100;

  // Null when the background picture is missing.
  static BackgroundLayer* create();
  bool init() override;

  scene::Sprite* getBackground() const { return background; }
  // Turned and scaled again for the new shape.
  void onDesignSizeChanged(const scene::Size& previousWinSize) override;

  // The scale that makes an image of `image` cover `visible`, turned a quarter when `turned`.
  static float coverScale(const scene::Size& image, const scene::Size& visible, bool turned);

 protected:
  BackgroundLayer() = default;

 private:
  void fit();

  scene::Sprite* background = nullptr;  // child
  scene::Sprite* banner = nullptr;      // child of the background
};

}  // namespace tarnwick
