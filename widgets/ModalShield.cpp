// ModalShield.cpp: a touch layer that claims and swallows every touch.
#include "widgets/ModalShield.h"

#include "scene/Director.h"

namespace tarnwick {

ModalShield* ModalShield::create() {
  return scene::createAutoreleased<ModalShield>();
}

ModalShield* ModalShield::attachTo(scene::Node* popup) {
  if (popup == nullptr) return nullptr;
  ModalShield* shield = create();
  if (shield == nullptr) return nullptr;
  shield->dims = true;
  popup->addChild(shield, -1);
  return shield;
}

bool ModalShield::init() {
  if (!Layer::init()) return false;
  setTouchPriority(kPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void ModalShield::onEnter() {
  Layer::onEnter();
  if (!dims || getChildByName("dim") != nullptr) return;
  // The visible area in the shield's own space: the pop-up may be scaled or sit on the board.
  scene::Director* director = scene::Director::getInstance();
  const scene::Vec2 origin = director->getVisibleOrigin();
  const scene::Size size = director->getVisibleSize();
  const scene::Vec2 low = convertToNodeSpace(origin);
  const scene::Vec2 high = convertToNodeSpace({origin.x + size.width, origin.y + size.height});
  scene::LayerColor* dim = scene::LayerColor::create(scene::Color4B{0, 0, 0, kDimOpacity},
                                                     high.x - low.x, high.y - low.y);
  if (dim == nullptr) return;
  dim->setPosition(low);
  dim->setName("dim");
  addChild(dim, 0);
}

bool ModalShield::onTouchBegan(scene::Touch*) {
  return true;
}

}  // namespace tarnwick
