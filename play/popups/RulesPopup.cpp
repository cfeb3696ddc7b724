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
  // The 2D layer has no scroll view yet: the text is shown from its top and shrunk to fit
  // the area between the title and the button.
  scene::Label* text = ui::scaledLabel(tr("RULES_FIRST_MSG"), ui::kBoldFont, 34.0f, dark);
  text->setWidth(size.width * 0.9f);
  text->setAlignment(scene::TextAlignment::Center);
  text->setAnchorPoint(scene::Vec2(0.5f, 1.0f));
  text->setPosition(size.width / 2.0f, size.height * 0.72f);
  const float room = size.height * 0.45f;
  if (text->getContentSize().height > room) text->setScale(room / text->getContentSize().height);
  text->setName("rulesText");
  popup->addChild(text, 5);
  if (scene::MenuItem* ok = ui::captionButton(tr("STRING_OK_BTN_LABEL"), onOk)) {
    ok->setScale(0.909f);
    ok->setPosition(size.width / 2.0f, size.height * 0.13f);
    popupMenu(popup, {ok});
  }
  return popup;
}

}  // namespace tarnwick
