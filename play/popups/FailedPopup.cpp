// FailedPopup.cpp: the layout of the pop-up of the failed attempt in puzzle mode, with its retry
// button.
#include "play/popups/FailedPopup.h"

#include <vector>

#include "platform/SettingsKeys.h"
#include "play/popups/PopupParts.h"
#include "widgets/ModalShield.h"
#include "widgets/UiKit.h"

namespace tarnwick {

using popups::addLabel;
using popups::popupMenu;
using popups::setCaptionColour;
using ui::tr;

// Builds the whole pop-up in one pass and returns its root: picture, shield, title, then one menu
// with whichever buttons exist. The picture joins the board before the shield and the contents are
// hung on it. Nothing is stored here, so the caller must keep the returned node to remove it
// later.
scene::Sprite* FailedPopup::open(scene::Sprite* board, const scene::MenuItem::Callback& onRetry,
                                 scene::MenuItem* solution) {
  scene::Sprite* popup = ui::popupPicture("popup.png");
  if (!popup || !board) return nullptr;
  const scene::Size size = popup->getContentSize();
  popup->setPosition(board->getContentSize().width / 2.0f, board->getContentSize().height / 2.0f);
  popup->setScale(1.0f, 0.8f);
  board->addChild(popup, 4);
  ModalShield::attachTo(popup);
  scene::Label* title = addLabel(popup, tr("STRING_PUZZLE_FAILED"), ui::kBoldFont, 34.0f,
                                 ui::darkColour(), size.width / 2.0f, size.height * 0.68f);
  // Undoes the picture's 0.8 vertical squash for the text: 0.8 * 1.25 = 1.
  title->setScale(1.0f, 1.25f);
  scene::MenuItem* retry = ui::captionButton(tr("STRING_RETRY"), onRetry, 30.0f, 9);
  std::vector<scene::MenuItem*> items;
  if (retry) {
    // Retry moves up to 0.41 of the height when the solution button takes the place at 0.18; alone
    // it sits at 0.3.
    retry->setPosition(size.width / 2.0f, size.height * (solution ? 0.41f : 0.3f));
    retry->setScale(1.0f, 1.25f);
    items.push_back(retry);
  }
  if (solution) {
    solution->setPosition(size.width / 2.0f, size.height * 0.18f);
    solution->setScale(1.0f, 1.25f);
    items.push_back(solution);
  }
  popupMenu(popup, items);
  return popup;
}

}  // namespace tarnwick
