// PopupParts.cpp: the pop-ups' button menu, labels and caption colours.
#include "play/popups/PopupParts.h"

#include "widgets/MenuButton.h"
#include "widgets/UiKit.h"

namespace tarnwick::popups {

// Helpers shared by the pop-ups. The menu and label builders create a node, place it in its
// parent's coordinates and add it there, so the parent must exist first. The menu's z of 10 draws
// it above labels at their default 5.
scene::Menu* popupMenu(scene::Sprite* popup, const std::vector<scene::MenuItem*>& items) {
  scene::Menu* menu = scene::Menu::createWithItems(items);
  menu->setPosition(0.0f, 0.0f);
  menu->setTouchPriority(ui::kPopupMenuPriority);
  popup->addChild(menu, 10);
  return menu;
}

scene::Label* addLabel(scene::Node* parent, const std::string& text, const char* font, float size,
                       const scene::Color3B& colour, float x, float y, int z) {
  scene::Label* label = ui::scaledLabel(text, font, size, colour);
  label->setPosition(x, y);
  parent->addChild(label, z);
  return label;
}

void setCaptionColour(scene::MenuItem* item, const scene::Color3B& colour) {
  // Items of another class, a null item and a button without a caption are left as they are.
  if (auto* button = dynamic_cast<MenuButton*>(item)) {
    if (button->getCaption()) button->getCaption()->setColor(colour);
  }
}

}  // namespace tarnwick::popups
