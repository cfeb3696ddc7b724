// PromotionPopup.cpp: the layout of the pop-up of the question of the piece a pawn on the last rank
// becomes (knight or queen).
#include "play/popups/PromotionPopup.h"

#include "platform/SettingsKeys.h"
#include "play/popups/PopupParts.h"
#include "widgets/ModalShield.h"
#include "widgets/UiKit.h"

namespace tarnwick {

using popups::addLabel;
using popups::popupMenu;
using popups::setCaptionColour;
using ui::tr;

// Lays out a title, a question and two picture buttons on a squashed picture centred on the board.
// Each button carries its own callback, so the choice reaches the caller by which callback runs,
// not by a value. The shield is attached once the picture is on the board, and the menu comes
// last, with the buttons that could be created.
scene::Sprite* PromotionPopup::open(scene::Sprite* board, const scene::MenuItem::Callback& onKnight,
                                    const scene::MenuItem::Callback& onQueen) {
  scene::Sprite* popup = ui::popupPicture("popup.png");
  if (!popup || !board) return nullptr;
  const scene::Size size = popup->getContentSize();
  popup->setPosition(board->getContentSize().width / 2.0f, board->getContentSize().height / 2.0f);
  popup->setScale(1.0f, 0.8f);
  board->addChild(popup, 4);
  ModalShield::attachTo(popup);
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  addLabel(popup, tr("STRING_PROMOTION"), ui::kBoldFont, 30.6f, dark, size.width / 2.0f,
           size.height * 0.82f)
      ->setScale(1.0f, 1.25f);
  scene::Label* text = addLabel(popup, tr("STRING_CHANGE_PAWN"), ui::kBoldFont, 30.6f, dark,
                                size.width / 2.0f, size.height * 0.62f);
  text->setName("message");
  // The question is wrapped to 90% of the picture's width, so a long translation grows downwards
  // in lines instead of running over the sides.
  text->setWidth(size.width * 0.9f);
  text->setAlignment(scene::TextAlignment::Center);
  // 0.8 * 1.25 = 1, so the text regains its full height on the squashed picture.
  text->setScale(1.0f, 1.25f);
  scene::MenuItem* knight =
      scene::MenuItemImage::create("2D_white_knight.png", "2D_white_knight.png", onKnight);
  scene::MenuItem* queen =
      scene::MenuItemImage::create("2D_white_queen.png", "2D_white_queen.png", onQueen);
  std::vector<scene::MenuItem*> items;
  if (knight) {
    knight->setName("STRING_KNIGHT");
    // 0.32 here and 0.68 for the queen lie equally far, 0.18, from the middle.
    knight->setPosition(size.width * 0.32f, size.height * 0.3f);
    // The squash turns 1.75 into 1.4 (1.75 * 0.8), so the piece is enlarged evenly both ways.
    knight->setScale(1.4f, 1.75f);
    items.push_back(knight);
  }
  if (queen) {
    queen->setName("STRING_QUEEN");
    queen->setPosition(size.width * 0.68f, size.height * 0.3f);
    queen->setScale(1.4f, 1.75f);
    items.push_back(queen);
  }
  popupMenu(popup, items);
  return popup;
}

}  // namespace tarnwick
