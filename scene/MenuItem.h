// MenuItem.h: the buttons a Menu holds: sprite, image, label and toggle items.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace scene {

// A button inside a Menu. The menu calls selected() when a finger goes down on it,
// unselected() when the finger leaves or lifts, and activate() when it lifts on it;
// activate() calls the callback with the item itself (read its tag to tell items apart).
// A disabled item ignores touches and shows its disabled look. The anchor point is the
// centre; opacity and colour cascade to the looks. Game thread only.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;

  static MenuItem* create(const Callback& callback = nullptr);
  bool initWithCallback(const Callback& callback);

  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  bool isSelected() const { return selected_; }
  void setCallback(const Callback& callback) { callback_ = callback; }
  // The item's box in its parent's space.
  Rect rect() const { return getBoundingBox(); }

 protected:
  MenuItem() = default;

 private:
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// A button drawn by three nodes: normal, pressed (selected) and disabled; the last two may
// be null (the normal look stands in). The item's size is the normal look's size.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                const Callback& callback);
  bool initWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normalImage_; }
  Node* getSelectedImage() const { return selectedImage_; }
  Node* getDisabledImage() const { return disabledImage_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemSprite() = default;
  void updateLook();

 private:
  void replaceImage(Node*& slot, Node* image, int zOrder);
  Node* normalImage_ = nullptr;
  Node* selectedImage_ = nullptr;
  Node* disabledImage_ = nullptr;
};

// A sprite item made from picture files; null when the normal picture is missing (a missing
// pressed or disabled picture just falls back to the normal one).
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const Callback& callback);
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, const Callback& callback);

 protected:
  MenuItemImage() = default;
};

// A button that is a label (or any node): pressed it grows by 10 %, disabled it turns grey.
class MenuItemLabel : public MenuItem {
 public:
  static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
  bool initWithLabel(Node* label, const Callback& callback);

  Node* getLabel() const { return label_; }
  // Sets the text when the label is a Label; the item takes its new size.
  void setString(const std::string& text);
  void setDisabledColor(const Color3B& color) { disabledColor_ = color; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemLabel() = default;

 private:
  Node* label_ = nullptr;
  float originalScale_ = 1.0f;
  Color3B colorBackup_;
  Color3B disabledColor_{126, 126, 126};
};

// An item that cycles through sub-items on every activation (an on/off button); the
// callback sees the toggle with its new selected index.
class MenuItemToggle : public MenuItem {
 public:
  static MenuItemToggle* create(const std::vector<MenuItem*>& items, const Callback& callback);
  bool initWithItems(const std::vector<MenuItem*>& items, const Callback& callback);

  void setSelectedIndex(std::size_t index);
  std::size_t getSelectedIndex() const { return selectedIndex_; }
  MenuItem* getSelectedItem() const;

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 protected:
  MenuItemToggle() = default;

 private:
  std::vector<RefPtr<MenuItem>> items_;
  std::size_t selectedIndex_ = 0;
};

}  // namespace scene
