// Menu.h: a layer that turns touches into presses of its MenuItem children.
#pragma once

#include <vector>

#include "scene/Layer.h"
#include "scene/MenuItem.h"

namespace scene {

// Holds MenuItems as children and presses them: a finger that goes down on an enabled,
// visible item selects it, sliding moves the selection to the item under the finger (or
// none), and lifting activates the selected item. The menu is a targeted touch receiver with
// TouchDispatcher::kMenuPriority that swallows the touches it claims; it claims only touches
// that start on one of its items, and only while it is enabled and it and all its ancestors
// are visible.
//
// Like a layer, a menu's position is its lower-left corner; it starts at the centre of the
// window, so items placed at (0, 0) are centred on screen. Set the menu to (0, 0) to place
// items in window coordinates. Game thread only.
class Menu : public Layer {
 public:
  template <typename... Items>
  static Menu* create(Items... items) {
    return createWithItems({static_cast<MenuItem*>(items)...});
  }
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  bool initWithItems(const std::vector<MenuItem*>& items);

  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Stacks the items in a column centred on the menu's origin, `padding` points apart.
  void alignItemsVertically(float padding = 5.0f);
  // Lines the items up in a row centred on the menu's origin.
  void alignItemsHorizontally(float padding = 5.0f);

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

  MenuItem* getSelectedItem() const { return selectedItem_; }

 protected:
  Menu() = default;
  MenuItem* itemForTouch(const Touch* touch) const;

 private:
  bool enabled_ = true;
  MenuItem* selectedItem_ = nullptr;
  bool tracking_ = false;
};

}  // namespace scene
