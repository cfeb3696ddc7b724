// FocusRing.cpp: four bars round a button's box, in a blue that stands out from both skins.
#include "widgets/FocusRing.h"

#include "scene/Layer.h"

namespace tarnwick::ui {
namespace {

constexpr float kWidth = 4.0f;  // points on screen
constexpr float kGap = 2.0f;    // between the button's box and the ring

}  // namespace

scene::Node* makeFocusRing() {
  scene::Node* ring = scene::Node::create();
  if (ring != nullptr) ring->setName(kFocusRingName);
  return ring;
}

void placeFocusRing(scene::Node* ring, scene::Node* item) {
  if (ring == nullptr) return;
  if (ring->getParent() != nullptr) ring->removeFromParentAndCleanup(false);
  ring->removeAllChildren();
  if (item == nullptr) return;
  // Screen points in the item's own units, each way: a button scaled down or stretched gets a
  // ring as wide as any other.
  const scene::Size own = item->getContentSize();
  const scene::Rect world = item->getBoundingBoxInWorld();
  const float perX = world.size.width > 0 ? own.width / world.size.width : 1.0f;
  const float perY = world.size.height > 0 ? own.height / world.size.height : 1.0f;
  const float wx = kWidth * perX, wy = kWidth * perY;
  const float gx = kGap * perX, gy = kGap * perY;
  const float left = -gx - wx, bottom = -gy - wy;
  const float outerWidth = own.width + 2 * (gx + wx);
  const float outerHeight = own.height + 2 * (gy + wy);
  const scene::Color4B blue{40, 120, 235, 255};
  const scene::Rect bars[] = {
      {left, bottom, outerWidth, wy},                           // below
      {left, own.height + gy, outerWidth, wy},                  // above
      {left, bottom + wy, wx, outerHeight - 2 * wy},            // left
      {own.width + gx, bottom + wy, wx, outerHeight - 2 * wy},  // right
  };
  for (const scene::Rect& bar : bars) {
    scene::LayerColor* part = scene::LayerColor::create(blue, bar.size.width, bar.size.height);
    if (part == nullptr) continue;
    part->setPosition(bar.origin);
    ring->addChild(part);
  }
  item->addChild(ring, 100);
}

}  // namespace tarnwick::ui
