// UnderlinedLinkItem.cpp: the link label and its underline bar.
#include "widgets/UnderlinedLinkItem.h"

#include <algorithm>
#include <cmath>

#include "scene/Label.h"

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
  // The bar takes the text's colour, and grows with large text so it stays visible.
  const auto* text = dynamic_cast<const scene::Label*>(label);
  const float thickness =
      text != nullptr ? std::max(1.0f, std::round(text->getFontSize() / 14)) : 1.0f;
  underline = scene::LayerColor::create(scene::Color4B{label->getColor(), 250},
                                        getContentSize().width, thickness);
  if (underline == nullptr) return false;
  underline->setPosition(0, 0);
  addChild(underline);
  return true;
}

}  // namespace tarnwick
