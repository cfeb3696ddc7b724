// AchievementPopup.cpp: the layout of the pop-up of an achievement granted.
#include "play/popups/AchievementPopup.h"

#include <algorithm>

#include "platform/SettingsKeys.h"
#include "play/popups/PopupParts.h"
#include "widgets/ModalShield.h"
#include "widgets/UiKit.h"

namespace tarnwick {

using popups::addLabel;
using popups::popupMenu;
using popups::setCaptionColour;
using ui::tr;

namespace {

// "Your coins: 140": one space before the number, also where the text ends in one already
// (the screens that write it without a space of their own).
std::string withNumber(const std::string& text, int number) {
  const bool spaced = !text.empty() && text.back() == ' ';
  return text + (spaced ? "" : " ") + std::to_string(number);
}

}  // namespace

scene::Sprite* AchievementPopup::open(scene::Sprite* board, const std::string& skin,
                                      const std::string& achievementText, int achievementCoins,
                                      const scene::MenuItem::Callback& onOk) {
  scene::Sprite* popup = ui::popupPicture("popup.png");
  if (!popup || !board) return nullptr;
  const scene::Size size = popup->getContentSize();
  popup->setPosition(board->getContentSize().width / 2.0f, board->getContentSize().height / 2.0f);
  popup->setScale(1.3f);
  board->addChild(popup, 4);
  ModalShield::attachTo(popup);
  // The coin medallion sits on the pop-up's top edge: an achievement is paid in coins.
  if (scene::Sprite* icon = scene::Sprite::create(skin + "_button_coin_0.png")) {
    icon->setPosition(size.width / 2.0f, size.height);
    popup->addChild(icon, 5);
  }
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  addLabel(popup, tr("STRING_ACHIEVEMENT"), ui::kBoldFont, 34.0f, dark, size.width / 2.0f,
           size.height * 0.82f);
  for (float y : {0.76f, 0.42f}) {
    if (scene::Sprite* separator = scene::Sprite::create("popup_separator.png")) {
      separator->setPosition(size.width / 2.0f, size.height * y);
      separator->setScale(size.width * 0.9f / separator->getContentSize().width, 1.0f);
      popup->addChild(separator, 5);
    }
  }
  scene::Label* text = addLabel(popup, achievementText, ui::kRegularFont, 34.0f, dark,
                                size.width / 2.0f, size.height * 0.59f);
  text->setWidth(size.width * 0.9f);
  text->setAlignment(scene::TextAlignment::Center);
  if (text->getContentSize().height > size.height * 0.3f) {
    text->setScale(size.height * 0.3f / text->getContentSize().height);
  }
  scene::Label* added =
      addLabel(popup, withNumber(tr("STRING_COINS_ADDED"), achievementCoins), ui::kBoldFont, 26.0f,
               dark, size.width / 2.0f, size.height * 0.34f);
  scene::Label* current =
      addLabel(popup, withNumber(tr("STRING_CURRENT_COINS"), keys::CoinsAtStart.get()),
               ui::kBoldFont, 26.0f, dark, size.width / 2.0f, size.height * 0.25f);
  // The two coin lines share the band under the lower separator; a script with a taller line
  // (CJK) or large print spreads them apart around the same middle.
  const float middle = size.height * 0.315f;
  const float apart =
      std::max(size.height * 0.09f,
               (added->getContentSize().height + current->getContentSize().height) / 2.0f);
  added->setPositionY(middle + apart / 2.0f);
  current->setPositionY(middle - apart / 2.0f);
  if (scene::Sprite* coin = scene::Sprite::create("icon_coin_mini.png")) {
    coin->setPosition(size.width / 2.0f + current->getContentSize().width / 2.0f + 24.0f,
                      current->getPositionY());
    popup->addChild(coin, 5);
  }
  if (scene::MenuItem* ok = ui::captionButton(tr("STRING_OK_BTN_LABEL"), onOk)) {
    // Clear of the picture's rim below and of the coin lines above.
    ok->setScale(0.8f);
    ok->setPosition(size.width / 2.0f, size.height * 0.14f);
    popupMenu(popup, {ok});
  }
  return popup;
}

}  // namespace tarnwick
