// UnderlinedLinkItem.cpp: the link label and its underline bar.
#include "widgets/UnderlinedLinkItem.h"

namespace tarnwick {

UnderlinedLinkItem* UnderlinedLinkItem::create(scene::Node* label, const Callback& callback) {
  auto* item = new UnderlinedLinkItem();
  if (!item->initWithLink(label, callback)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool UnderlinedLinkItem::initWithLink(scene::Node* label, const Callback& callback) {
  if (label == nullptr || !initWithLabel(label, callback)) return false;
  underline = scene::LayerColor::create(scene::Color4B{0, 0, 250, 250},
                                        getContentSize().width, 1.0f);
  if (underline == nullptr) return false;
  underline->setPosition(0, 0);
  addChild(underline);
  return true;
}

}  // namespace tarnwick
