// Menu.cpp: hit-testing items and the press sequence.
#include "scene/Menu.h"

#include <algorithm>

#include "scene/Director.h"

namespace scene {

// Follows one finger at a time over the menu's items and turns it into a press. onTouchBegan
// claims the touch and sets tracking_; the move, end and cancel handlers do nothing without it.
// selectedItem_ may become null while tracking_ stays true, so a finger that slides off and back
// selects again. The align methods place the items around the menu's origin.
Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  auto* menu = new Menu();
  if (!menu->initWithItems(items)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  Size win = Director::getInstance()->getWinSize();
  setPosition(Vec2(win.width / 2, win.height / 2));
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  setTouchPriority(TouchDispatcher::kMenuPriority);
  setSwallowsTouches(true);
  // Comes after priority and swallowing, since registration reads both; in a menu not yet running
  // it only sets the flag that Layer::onEnter reads.
  setTouchEnabled(true);
  int z = 0;
  for (MenuItem* item : items) {
    if (item) Layer::addChild(item, z++);
  }
  return true;
}

void Menu::addChild(Node* child) {
  addChild(child, child ? child->getLocalZOrder() : 0);
}

void Menu::addChild(Node* child, int localZOrder) {
  addChild(child, localZOrder, child ? child->getTag() : kInvalidTag);
}

void Menu::addChild(Node* child, int localZOrder, int tag) {
  // Only items belong in a menu; anything else would never be pressable.
  if (!dynamic_cast<MenuItem*>(child)) return;
  Layer::addChild(child, localZOrder, tag);
}

void Menu::alignItemsVertically(float padding) {
  // Starting at -padding leaves no gap after the last item. Two items 40 high with padding 5 give
  // 85, so y starts at 42.5 and the centres land at 22.5 and -22.5, first child on top.
  float height = -padding;
  for (Node* child : getChildren()) {
    height += child->getContentSize().height * child->getScaleY() + padding;
  }
  float y = height / 2.0f;
  for (Node* child : getChildren()) {
    float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(Vec2(0, y - h / 2.0f));
    y -= h + padding;
  }
}

void Menu::alignItemsHorizontally(float padding) {
  float width = -padding;
  for (Node* child : getChildren()) {
    width += child->getContentSize().width * child->getScaleX() + padding;
  }
  // Widths 100 and 60 with padding 10 give 170, so x starts at -85 and the centres land at -35 and
  // 55.
  float x = -width / 2.0f;
  for (Node* child : getChildren()) {
    float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(Vec2(x + w / 2.0f, 0));
    x += w + padding;
  }
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
  const std::vector<Node*>& children = getChildren();
  // Topmost first: later in drawing order means drawn over.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    // A disabled or hidden item is passed over, so an enabled one beneath it can still be hit.
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    Vec2 local = item->convertToNodeSpace(touch->getLocation());
    if (Rect(Vec2(), item->getContentSize()).containsPoint(local)) return item;
  }
  return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
  if (tracking_ || !enabled_ || !isRunning()) return false;
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  selectedItem_ = itemForTouch(touch);
  if (!selectedItem_) return false;
  selectedItem_->selected();
  tracking_ = true;
  return true;
}

void Menu::onTouchMoved(Touch* touch) {
  if (!tracking_) return;
  MenuItem* current = itemForTouch(touch);
  if (current == selectedItem_) return;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = current;
  if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
  if (!tracking_) return;
  tracking_ = false;
  RefPtr<Menu> keep(this);  // the item's callback may remove this menu
  if (MenuItem* item = selectedItem_) {
    selectedItem_ = nullptr;
    RefPtr<MenuItem> keepItem(item);
    // Comes before activate, so a toggle clears the pressed state of the sub-item still shown, not
    // of the next one.
    item->unselected();
    // Lifting off the item (with no move event in between to notice) presses nothing.
    if (itemForTouch(touch) == item) item->activate();
  }
}

void Menu::onTouchCancelled(Touch* touch) {
  if (!tracking_) return;
  tracking_ = false;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = nullptr;
}

void Menu::onExit() {
  if (tracking_ && selectedItem_) selectedItem_->unselected();
  // Left set, this would make onTouchBegan refuse touches after the menu enters again.
  tracking_ = false;
  selectedItem_ = nullptr;
  Layer::onExit();
}

}  // namespace scene
