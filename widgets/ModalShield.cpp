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
  if (!dims) return;
  fitDim();
  // The pop-up moves with what it sits on (a relayout after a resize or rotation, the success
  // pop-up lowered to show the board): the dim follows, so all of the screen stays dimmed.
  scheduleUpdate();
}

void ModalShield::updateSelf(float) {
  fitDim();
}

void ModalShield::fitDim() {
  // The visible area in the shield's own space: the pop-up may be scaled or sit on the board.
  scene::Director* director = scene::Director::getInstance();
  const scene::Vec2 origin = director->getVisibleOrigin();
  const scene::Size size = director->getVisibleSize();
  const scene::Vec2 low = convertToNodeSpace(origin);
  const scene::Vec2 high = convertToNodeSpace({origin.x + size.width, origin.y + size.height});
  const scene::Size area{high.x - low.x, high.y - low.y};
  auto* dim = dynamic_cast<scene::LayerColor*>(getChildByName("dim"));
  if (dim == nullptr) {
    dim = scene::LayerColor::create(scene::Color4B{0, 0, 0, kDimOpacity}, area.width, area.height);
    if (dim == nullptr) return;
    dim->setName("dim");
    addChild(dim, 0);
  } else if (dim->getPosition() == low && dim->getContentSize() == area) {
    return;
  } else {
    dim->setContentSize(area);
  }
  dim->setPosition(low);
}

bool ModalShield::onTouchBegan(scene::Touch*) {
  return true;
}

}  // namespace tarnwick
