// TabBar.cpp: building the tabs and keeping the selected one's look.
#include "screens/TabBar.h"

#include "widgets/UiKit.h"

namespace tarnwick {

// Builds a centred row of buttons and keeps one of them drawn as chosen. A tap handler passes its
// button's index to the listener but leaves the selection alone, so the chosen tab changes only
// through select(). Both paths end in applyLooks(), which works out every button's look from the
// selected index.
TabBar* TabBar::create(const std::vector<Tab>& tabs, float fontSize, Listener tabListener) {
  return scene::createAutoreleasedWith<TabBar>(&TabBar::initWithTabs, tabs, fontSize,
                                               std::move(tabListener));
}

bool TabBar::initWithTabs(const std::vector<Tab>& tabs, float fontSize, Listener tabListener) {
  if (!Node::init() || tabs.empty()) return false;
  listener = std::move(tabListener);
  menu = ui::makeMenuAtOrigin();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const int index = static_cast<int>(i);
    MenuButton* button = MenuButton::create(
        tabs[i].normalImage, tabs[i].pressedImage,
        [this, index](scene::Ref*) {
          // Drawn from the current selection before the listener runs and again afterwards,
          // because the listener may change what the bar shows.
          applyLooks();
          if (listener) listener(index);
          applyLooks();
        },
        tabs[i].caption, fontSize);
    if (button == nullptr) return false;
    button->setTag(index);
    buttons.push_back(button);
    width += button->getContentSize().width;
    height = std::max(height, button->getContentSize().height);
  }
  // Widths 100 and 60 start x at -80 and put the button centres at -30 and 50.
  float x = -width / 2;
  for (MenuButton* button : buttons) {
    const float w = button->getContentSize().width;
    button->setPosition(x + w / 2, 0);
    x += w;
    menu->addChild(button);
  }
  addChild(menu);
  select(0);
  return true;
}

// The index is stored unchecked: one that matches no tab leaves all of them unselected.
void TabBar::select(int index) {
  selected = index;
  applyLooks();
}

void TabBar::applyLooks() {
  const scene::Color3B idleColour = ui::buttonCaptionColour();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    MenuButton* button = buttons[i];
    const bool chosen = static_cast<int>(i) == selected;
    if (chosen) {
      button->selected();
    } else {
      button->unselected();
    }
    if (button->getCaption() != nullptr) {
      // The design's dark caption colour disappears on the pressed (darker) tab picture, so
      // the selected caption is light and the others keep the buttons' own caption colour.
      button->getCaption()->setColor(chosen ? ui::lightColour() : idleColour);
      button->getCaption()->setOpacity(chosen ? 255 : 190);
    }
  }
}

// Null for a negative index or one at or past the tab count.
MenuButton* TabBar::getTab(int index) const {
  if (index < 0 || index >= getTabCount()) return nullptr;
  return buttons[static_cast<std::size_t>(index)];
}

}  // namespace tarnwick
