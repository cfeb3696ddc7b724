// BackgroundLayer.cpp: choosing, turning and fitting the background picture.
#include "widgets/BackgroundLayer.h"

#include <algorithm>

#include "platform/SettingsKeys.h"
#include "scene/Director.h"

namespace tarnwick {

// Shows one skin picture that covers the visible area, with an optional banner attached to it.
// create runs init, which loads the pictures and calls fit; fit runs again whenever the design
// size changes, so all placement belongs there.
BackgroundLayer* BackgroundLayer::create() {
  auto* object = new BackgroundLayer();
  if (!object->init()) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

// The larger ratio leaves no strip uncovered, and the excess is cut off. A 768x1024 picture in a
// 1024x768 area scales by 1.33 upright, but by 1 when turned, as its sides swap. An empty picture
// gives 1, avoiding a division by zero.
float BackgroundLayer::coverScale(const scene::Size& image, const scene::Size& visible,
                                  bool turned) {
  float imageWidth = turned ? image.height : image.width;
  float imageHeight = turned ? image.width : image.height;
  if (imageWidth <= 0 || imageHeight <= 0) return 1.0f;
  return std::max(visible.width / imageWidth, visible.height / imageHeight);
}

bool BackgroundLayer::init() {
  if (!Layer::init()) return false;
  setTag(kTag);
  background = scene::Sprite::create(keys::AorBskin.get() == "A" ? "A_bg.png" : "B_bg.png");
  if (background == nullptr) return false;

  addChild(background, 0);
  banner = scene::Sprite::create("banner_bg.png");
  if (banner != nullptr) {
    banner->setAnchorPoint(scene::Vec2(0, 0));
    // As a child of the picture, the banner takes on its rotation and scale.
    background->addChild(banner);
  }
  fit();
  return true;
}

void BackgroundLayer::fit() {
  scene::Director* director = scene::Director::getInstance();
  const scene::Size visible = director->getVisibleSize();
  const scene::Vec2 origin = director->getVisibleOrigin();
  const scene::Size& frame = director->getFrameSize();
  const bool turned = frame.height > 0 && frame.width / frame.height > 1.0f;
  background->setRotation(turned ? -90.0f : 0.0f);
  background->setScale(coverScale(background->getContentSize(), visible, turned));
  background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
  // Must come last: the conversion depends on the rotation, scale and position set above.
  if (banner != nullptr) banner->setPosition(background->convertToNodeSpace(origin));
}

void BackgroundLayer::onDesignSizeChanged(const scene::Size& previousWinSize) {
  Layer::onDesignSizeChanged(previousWinSize);
  fit();
}

}  // namespace tarnwick
