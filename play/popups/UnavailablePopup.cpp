// UnavailablePopup.cpp: the layout of the pop-up of no next puzzle yet.
#include "play/popups/UnavailablePopup.h"

#include "platform/SettingsKeys.h"
#include "play/popups/PopupParts.h"
#include "widgets/ModalShield.h"
#include "widgets/UiKit.h"

namespace tarnwick {

using popups::addLabel;
using popups::popupMenu;
using popups::setCaptionColour;
using ui::tr;

// Tells the player how long the next puzzle is still away and offers two ways on. The picture
// keeps its natural proportions here, so its contents need no counter-scaling. The countdown
// arrives as finished text and is built into the label once, so a pop-up left open does not count
// down by itself. Both buttons pass the caller's callbacks on, and the returned node is the
// caller's handle for removing it.
scene::Sprite* UnavailablePopup::open(scene::Sprite* board, const std::string& skin,
                                      const std::string& countdown,
                                      const scene::MenuItem::Callback& onMenu,
                                      const scene::MenuItem::Callback& onUnlock) {
  scene::Sprite* popup = ui::popupPicture("popup.png");
  if (!popup || !board) return nullptr;
  const scene::Size size = popup->getContentSize();
  popup->setPosition(board->getContentSize().width / 2.0f, board->getContentSize().height / 2.0f);
  board->addChild(popup, 4);
  ModalShield::attachTo(popup);
  const scene::Color3B buttonColour = ui::buttonCaptionColour();
  // The pop-up picture is light in both skins: the text is dark to stay readable.
  const scene::Color3B textColour = ui::darkColour();
  // The countdown stands between two translated halves, so any spaces around it must come from
  // those strings or from the countdown itself.
  const std::string text =
      tr("STRING_UNAVIALABLE_NEXT_LEVEL1") + countdown + tr("STRING_UNAVIALABLE_NEXT_LEVEL2");
  scene::Label* label = addLabel(popup, text, ui::kBoldFont, 20.4f, textColour, size.width / 2.0f,
                                 size.height * 0.62f);
  // Wraps the sentence to 90% of the picture's width, since its length varies with language and
  // countdown.
  label->setWidth(size.width * 0.9f);
  label->setAlignment(scene::TextAlignment::Center);
  scene::MenuItem* menu = ui::captionButton(tr("STRING_MENU"), onMenu);
  scene::MenuItem* unlockItem = ui::captionButton(tr("STRING_UNLOCK_1"), onUnlock, 30.0f, 6);
  std::vector<scene::MenuItem*> items;
  if (menu) {
    // 0.27 here and 0.73 for the other button lie equally far, 0.23, from the middle.
    menu->setPosition(size.width * 0.27f, size.height * 0.2f);
    setCaptionColour(menu, buttonColour);
    items.push_back(menu);
  }
  if (unlockItem) {
    unlockItem->setPosition(size.width * 0.73f, size.height * 0.2f);
    setCaptionColour(unlockItem, buttonColour);
    items.push_back(unlockItem);
  }
  popupMenu(popup, items);
  return popup;
}

}  // namespace tarnwick
