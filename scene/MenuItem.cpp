// MenuItem.cpp: the look changes of the item kinds.
#include "scene/MenuItem.h"

namespace scene {

// Keeps the callback and the pressed and enabled flags in MenuItem, and lets the subclasses turn
// the flags into a look: sprite items show one of three child nodes, labels change scale and
// colour, toggles pass the state on to sub-items. The overrides leave storing the flag to the
// base; whether they need its old or new value decides if the base call comes last or first.
MenuItem* MenuItem::create(const Callback& callback) {
  auto* item = new MenuItem();
  if (!item->initWithCallback(callback)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItem::initWithCallback(const Callback& callback) {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeOpacityEnabled(true);
  setCascadeColorEnabled(true);
  callback_ = callback;
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // Keep ourselves alive: the callback may remove the menu we are in.
  RefPtr<MenuItem> keep(this);
  // Run a copy: the callback may call setCallback on this item, which would replace the function
  // while it is running.
  Callback callback = callback_;
  callback(this);
}

// MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
  return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
  auto* item = new MenuItemSprite();
  if (!item->initWithNodes(normal, selected, disabled, callback)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled,
                                   const Callback& callback) {
  if (!normal || !initWithCallback(callback)) return false;
  // The normal look also gives the item its size. A null pressed or disabled look equals the still
  // empty slot, so replaceImage returns at once.
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// Takes the slot by reference so one routine serves all three looks. The slot must be set before
// updateLook, which decides from the slots what to show.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
  if (slot == image) return;
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    image->setAnchorPoint(Vec2());
    image->setPosition(Vec2());
    addChild(image, zOrder);
  }
  updateLook();
}

void MenuItemSprite::setNormalImage(Node* image) {
  replaceImage(normalImage_, image, 0);
  if (normalImage_) setContentSize(normalImage_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replaceImage(selectedImage_, image, 0);
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replaceImage(disabledImage_, image, 0);
}

// Disabled wins over pressed: a disabled item without a disabled look shows the normal one even
// while selected.
void MenuItemSprite::updateLook() {
  Node* shown = normalImage_;
  if (!isEnabled() && disabledImage_) {
    shown = disabledImage_;
  } else if (isEnabled() && isSelected() && selectedImage_) {
    shown = selectedImage_;
  }
  for (Node* look : {normalImage_, selectedImage_, disabledImage_}) {
    if (look) look->setVisible(look == shown);
  }
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateLook();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateLook();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateLook();
}

// MenuItemImage

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Callback& callback) {
  return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Callback& callback) {
  Sprite* normal = Sprite::create(normalFile);
  if (!normal) return nullptr;
  Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
  Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
  auto* item = new MenuItemImage();
  if (!item->initWithNodes(normal, selected, disabled, callback)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

// MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
  auto* item = new MenuItemLabel();
  if (!item->initWithLabel(label, callback)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
  if (!label || !initWithCallback(callback)) return false;
  label_ = label;
  label->setAnchorPoint(Vec2());
  label->setPosition(Vec2());
  addChild(label);
  setContentSize(label->getContentSize());
  colorBackup_ = label->getColor();
  return true;
}

void MenuItemLabel::setString(const std::string& text) {
  if (auto* label = dynamic_cast<Label*>(label_)) {
    label->setString(text);
    // Menu tests touches against the item's size, so it must follow the new text.
    setContentSize(label->getContentSize());
  }
}

void MenuItemLabel::selected() {
  if (!isEnabled()) return;
  // Saved only on the first of repeated calls: from scale 2 both calls give 2.2, where saving
  // again would give 2.42.
  if (!isSelected()) originalScale_ = getScale();
  MenuItem::selected();
  setScale(originalScale_ * 1.1f);
}

void MenuItemLabel::unselected() {
  // Asked before the base clears the flag. An item that is not pressed keeps its scale instead of
  // taking a stale saved one.
  if (isSelected()) setScale(originalScale_);
  MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
  // Only a real change counts: disabling twice would otherwise save the disabled colour as the one
  // to restore.
  if (enabled != isEnabled()) {
    if (enabled) {
      label_->setColor(colorBackup_);
    } else {
      colorBackup_ = label_->getColor();
      label_->setColor(disabledColor_);
    }
  }
  MenuItem::setEnabled(enabled);
}

// MenuItemToggle

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items,
                                       const Callback& callback) {
  auto* item = new MenuItemToggle();
  if (!item->initWithItems(items, callback)) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& items, const Callback& callback) {
  if (items.empty() || !initWithCallback(callback)) return false;
  for (MenuItem* sub : items) {
    if (sub) items_.emplace_back(sub);
  }
  // A list of nothing but nulls fails too, since activate takes the index modulo the number of
  // items.
  if (items_.empty()) return false;
  setSelectedIndex(0);
  return true;
}

void MenuItemToggle::setSelectedIndex(std::size_t index) {
  if (index >= items_.size()) return;
  // On the first call the old item is item 0, not yet a child, so there is nothing to remove. A
  // removed item stays alive through items_.
  if (MenuItem* old = getSelectedItem(); old && old->getParent() == this) {
    removeChild(old, false);
  }
  selectedIndex_ = index;
  MenuItem* shown = items_[index].get();
  shown->setAnchorPoint(Vec2());
  shown->setPosition(Vec2());
  addChild(shown);
  setContentSize(shown->getContentSize());
}

MenuItem* MenuItemToggle::getSelectedItem() const {
  return selectedIndex_ < items_.size() ? items_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::activate() {
  if (!isEnabled()) return;
  // Steps before the callback so it reads the new index; with three items, index 2 goes to (2 + 1)
  // % 3 = 0. The sub-item's own callback is not called.
  setSelectedIndex((selectedIndex_ + 1) % items_.size());
  MenuItem::activate();
}

void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Sub-items not shown are set too, so the next one to appear already has the right state.
  for (auto& item : items_) item->setEnabled(enabled);
}

}  // namespace scene
