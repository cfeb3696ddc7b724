// RulesPopup.cpp: the layout of the pop-up of the rules of play, shown at the first opening.
#include "play/popups/RulesPopup.h"

#include "platform/SettingsKeys.h"
#include "play/popups/PopupParts.h"
#include "widgets/ModalShield.h"
#include "widgets/UiKit.h"

namespace tarnwick {

using popups::addLabel;
using popups::popupMenu;
using popups::setCaptionColour;
using ui::tr;

scene::Sprite* RulesPopup::open(scene::Sprite* board, const scene::MenuItem::Callback& onOk) {
  scene::Sprite* popup = ui::popupPicture("popup.png");
  if (!popup || !board) return nullptr;
  const scene::Size size = popup->getContentSize();
  popup->setPosition(board->getContentSize().width / 2.0f, board->getContentSize().height / 2.0f);
  popup->setScale(1.3f);
  board->addChild(popup, 4);
  ModalShield::attachTo(popup);
  if (scene::Sprite* icon = scene::Sprite::create("icon_die.png")) {
    icon->setPosition(size.width / 2.0f, size.height);
    popup->addChild(icon, 5);
  }
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  addLabel(popup, tr("STRING_RULES"), ui::kBoldFont, 34.0f, dark, size.width / 2.0f,
           size.height * 0.8f);
  // The text keeps a readable size (larger with the large-font setting) and scrolls in the
  // area between the title and the button when it is longer than that area.
  const scene::Size area(size.width * 0.9f, size.height * 0.5f);
  scene::Label* text = ui::scaledLabel(tr("RULES_FIRST_MSG"), ui::kBoldFont, kTextSize, dark);
  scene::ScrollView* scroll =
      ui::makeVerticalScrollView(area, text ? text->getContentSize().height : 0.0f);
  if (text && scroll) {
    text->setWidth(area.width);
    text->setAlignment(scene::TextAlignment::Center);
    text->setAnchorPoint(scene::Vec2(0.5f, 1.0f));
    text->setName("rulesText");
    ui::setScrollContentHeight(scroll, text->getContentSize().height);
    text->setPosition(area.width / 2.0f, scroll->getContainerSize().height);
    scroll->getContainer()->addChild(text);
    // Asked before the pop-up's shield, which would otherwise keep the drags from it.
    scroll->setTouchPriority(ModalShield::kPriority - 1);
    scroll->setPosition(size.width * 0.05f, size.height * 0.22f);
    scroll->setName("rulesScroll");
    popup->addChild(scroll, 5);
  }
  if (scene::MenuItem* ok = ui::captionButton(tr("STRING_OK_BTN_LABEL"), onOk)) {
    // Clear of the picture's rim below and of the scrolled text above.
    ok->setScale(0.85f);
    ok->setPosition(size.width / 2.0f, size.height * 0.145f);
    popupMenu(popup, {ok});
  }
  return popup;
}

}  // namespace tarnwick
