// ModalShield.cpp: a touch layer that claims and swallows every touch.
#include "widgets/ModalShield.h"

namespace tarnwick {

ModalShield* ModalShield::create() {
  return scene::createAutoreleased<ModalShield>();
}

ModalShield* ModalShield::attachTo(scene::Node* popup) {
  if (popup == nullptr) return nullptr;
  ModalShield* shield = create();
  if (shield != nullptr) popup->addChild(shield, -1);
  return shield;
}

bool ModalShield::init() {
  if (!Layer::init()) return false;
  setTouchPriority(kPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

bool ModalShield::onTouchBegan(scene::Touch*) {
  return true;
}

}  // namespace tarnwick
