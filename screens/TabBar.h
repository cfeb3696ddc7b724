// TabBar.h: a row of captioned tab buttons of which one is selected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Menu.h"
#include "scene/Node.h"
#include "widgets/MenuButton.h"

namespace tarnwick {

// The tabs of the highscores, info and list screens. The selected tab keeps its pressed
// picture and a white caption, the others their normal picture and the buttons' caption colour. A
// tap calls the listener with the tab's index, also for the selected tab (the screen decides what
// that means); the looks are restored after every tap. The bar is laid out centred on its own
// origin, tabs side by side. Game thread only.
class TabBar : public scene::Node {
 public:
  struct Tab {
    std::string normalImage;
    std::string pressedImage;
    std::string caption;
  };
  using Listener = std::function<void(int index)>;

  static TabBar* create(const std::vector<Tab>& tabs, float fontSize, Listener listener);
  bool initWithTabs(const std::vector<Tab>& tabs, float fontSize, Listener listener);

  // Shows `index` as the selected tab (no listener call).
  void select(int index);
  int getSelected() const { return selected; }
  MenuButton* getTab(int index) const;
  int getTabCount() const { return static_cast<int>(buttons.size()); }
  float getHeight() const { return height; }
  float getWidth() const { return width; }
  scene::Menu* getMenu() const { return menu; }

 public:
  TabBar() = default;

 private:
  void applyLooks();

  scene::Menu* menu = nullptr;  // child
  std::vector<MenuButton*> buttons;
  Listener listener;
  int selected = -1;
  float height = 0.0f;
  float width = 0.0f;
};

}  // namespace tarnwick
