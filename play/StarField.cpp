// StarField.cpp: the star bar's layout, the hint offer and display pop-ups, and undo.
#include "play/StarField.h"

#include <algorithm>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "play/BoardChessLayer.h"
#include "play/ScoreAndPuzzleField.h"
#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "state/LanguageManager.h"
#include "widgets/ModalShield.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

using ui::tr;

// Puts the menu at the parent's origin, so the items' positions can be worked out in the parent's
// own coordinates. Z-order 10 is above the pictures and labels these bars and pop-ups hold at 1 to
// 4.
scene::Menu* menuOn(scene::Node* parent, const std::vector<scene::MenuItem*>& items) {
  scene::Menu* menu = scene::Menu::createWithItems(items);
  menu->setPosition(0.0f, 0.0f);
  parent->addChild(menu, 10);
  return menu;
}

// A pop-up's buttons, asked before the shield under the pop-up.
scene::Menu* popupMenuOn(scene::Node* popup, const std::vector<scene::MenuItem*>& items) {
  scene::Menu* menu = menuOn(popup, items);
  menu->setTouchPriority(ui::kPopupMenuPriority);
  return menu;
}

}  // namespace

StarField* StarField::create(BoardChessLayer* layer) {
  return scene::createAutoreleasedWith<StarField>(&StarField::initWithBoard, layer);
}

// Fails when there is no owner, when the base layer fails, or when a picture for the frame, a
// button or a star can't be made. The owner must already have a current puzzle, because its stars
// are read here without a null check.
bool StarField::initWithBoard(BoardChessLayer* owner) {
  if (!owner || !Layer::init()) return false;
  layer = owner;
  skin = keys::AorBskin.get();
  // Picture names are built from the skin: skin "A" gives "A_star_empty.png" and
  // "A_star_full.png".
  emptyStar = skin + "_star_empty.png";
  fullStar = skin + "_star_full.png";
  background = scene::Sprite::create("frame_ingame.png");
  hintButton = scene::MenuItemImage::create("button_hint_0.png", "button_hint_1.png",
                                            [this](scene::Ref* s) { hintBtnCallback(s); });
  undoButton = scene::MenuItemImage::create("button_undo_0.png", "button_undo_1.png",
                                            [this](scene::Ref* s) { undoBtnCallback(s); });
  if (!background || !hintButton || !undoButton) return false;
  hintButton->setName("hint");
  undoButton->setName("undo");

  addChild(background, 1);
  menu = menuOn(this, {hintButton, undoButton});
  const scene::Size bg = background->getContentSize();
  for (int i = 0; i < 3; ++i) {
    stars[i] = scene::Sprite::create(emptyStar);
    if (!stars[i]) return false;
    // The stars stand at 0.3, 0.5 and 0.7 of the frame's width. They are children of the frame and
    // use its unscaled size, so layoutForWidth only has to move and scale the frame.
    stars[i]->setPosition(bg.width * (0.3f + 0.2f * static_cast<float>(i)), bg.height / 2.0f);
    background->addChild(stars[i], 2);
  }
  Puzzle* puzzle = layer->getCurrentPuzzle();
  // Needs all three star sprites, so it follows the loop. A puzzle with 0 stars passes through
  // setFullStars unchanged and keeps the empty pictures.
  setFullStars(puzzle->getStars());
  if (!puzzle->isArcade() && puzzle->getStars() < 2) {
    // Opacity 1 of 255 makes the frame and stars all but invisible, yet they stay in the tree:
    // getNaturalWidth and layoutForWidth still measure the frame, so the buttons keep their
    // places.
    background->setOpacity(1);
    for (scene::Sprite* star : stars) star->setOpacity(1);
  }
  offerStep = 0;
  displayStep = 0;
  secondPhaseStarted = false;
  // A new attempt has no move to take back. This also runs showButtonStates, which gives both
  // buttons their first look.
  setUndoEnabled(false);
  layoutForWidth(scene::Director::getInstance()->getVisibleSize().width);
  return true;
}

// Uses content sizes, which leave out each node's own scale, so the result stays the same however
// often the bar is laid out.
float StarField::getNaturalWidth() const {
  return background->getContentSize().width + undoButton->getContentSize().width +
         hintButton->getContentSize().width;
}

// Can be called again for any new width: each scale and position is computed from the pictures'
// own sizes, not from the previous layout. Both branches set this node's content size, which
// getStarFieldHeight reports.
void StarField::layoutForWidth(float width) {
  const scene::Size bg = background->getContentSize();
  // Skin "A" puts hint on the left and undo on the right; the other skins the other way round.
  const bool skinA = skin == "A";
  scene::MenuItem* left = skinA ? hintButton : undoButton;
  scene::MenuItem* right = skinA ? undoButton : hintButton;
  const float leftWidth = left->getContentSize().width;
  const float rightWidth = right->getContentSize().width;
  if (width >= kStackBelowShare * getNaturalWidth()) {
    // With a 600 wide frame and two 200 wide buttons the natural width is 1000. A width of 800 is
    // above the limit of 600, so the scale is 0.8 and the centres fall at x = 80, 400 and 720,
    // filling the row without gaps.
    barScale = width / getNaturalWidth();
    const float height = bg.height * barScale;
    setContentSize(scene::Size(width, height));
    left->setScale(barScale);
    right->setScale(barScale);
    left->setPosition(leftWidth * barScale / 2.0f, height / 2.0f);
    background->setScale(barScale);
    background->setPosition((leftWidth + bg.width / 2.0f) * barScale, height / 2.0f);
    right->setPosition((leftWidth + bg.width + rightWidth / 2.0f) * barScale, height / 2.0f);
    return;
  }
  // Too narrow for one row (a side panel): the stars across the width, the two buttons under
  // them at the ends, each as large as half the width allows.
  barScale = width / bg.width;
  // With two 200 wide buttons, a width of 300 gives 300 / 400 = 0.75, so each becomes 150 wide and
  // they just meet. At a width of 500 the ratio is 1.25, and the cap keeps them at their own size,
  // with 100 points free between them.
  const float buttonScale = std::min(1.0f, width / (leftWidth + rightWidth));
  const float buttonsHeight =
      std::max(left->getContentSize().height, right->getContentSize().height) * buttonScale;
  const float starsHeight = bg.height * barScale;
  constexpr float kRowGap = 6.0f;
  // The y axis runs upwards: the buttons' row starts at 0, and the stars start above it after the
  // gap. The total height must include both rows, as it is what getStarFieldHeight returns.
  setContentSize(scene::Size(width, buttonsHeight + kRowGap + starsHeight));
  left->setScale(buttonScale);
  right->setScale(buttonScale);
  left->setPosition(leftWidth * buttonScale / 2.0f, buttonsHeight / 2.0f);
  right->setPosition(width - rightWidth * buttonScale / 2.0f, buttonsHeight / 2.0f);
  background->setScale(barScale);
  background->setPosition(width / 2.0f, buttonsHeight + kRowGap + starsHeight / 2.0f);
}

// The pop-ups are children of the board layer, not of this bar, so laying out the bar does not
// move them. A pointer is null while its pop-up is closed, and that one is skipped.
void StarField::placePopups() {
  // Both pop-ups stand over the middle of the board, wherever the board now is.
  const scene::Vec2 centre = layer->getBoardSprite()->getPosition();
  if (hintPopup != nullptr) hintPopup->setPosition(centre);
  if (coinsPopup != nullptr) coinsPopup->setPosition(centre);
}

// Only fills stars and never empties one: after 3, a call with 1 leaves all three full. The full
// array records what the textures show, for isStarFull.
void StarField::setFullStars(int n) {
  if (n < 1 || n > 3) return;
  for (int i = 0; i < n; ++i) {
    stars[i]->setTexture(fullStar);
    full[i] = true;
  }
}

float StarField::getStarFieldHeight() const {
  return getContentSize().height;
}

// Kept apart from undoAllowed, so that closing a pop-up brings undo back only if it was allowed.
// With undoAllowed false, turning the buttons on gives hint opacity 255 and leaves undo at 100.
void StarField::setButtonsEnabled(bool on) {
  buttonsOn = on;
  showButtonStates();
}

void StarField::setUndoEnabled(bool on) {
  undoAllowed = on;
  showButtonStates();
}

// A button that does nothing looks it: undo needs a move to take back, and neither works while
// a pop-up holds the board.
void StarField::showButtonStates() {
  const bool undo = buttonsOn && undoAllowed;
  hintButton->setEnabled(buttonsOn);
  hintButton->setOpacity(buttonsOn ? 255 : kDisabledOpacity);
  undoButton->setEnabled(undo);
  undoButton->setOpacity(undo ? 255 : kDisabledOpacity);
}

// Clears all three texts first, so an empty move text or an unknown piece letter can't leave parts
// of the previous hint behind. The letter picks both the name and the picture: 'S' is the knight,
// 'B' the pawn.
void StarField::setSpriteStrForHint(const std::string& moveText) {
  piecePicture.clear();
  pieceName.clear();
  squareText.clear();
  if (moveText.empty()) return;
  static constexpr struct {
    char letter;
    const char* key;
    const char* picture;
  } kPieces[] = {
      {'B', "STRING_PAWN", "2D_white_pawn.png"},     {'S', "STRING_KNIGHT", "2D_white_knight.png"},
      {'L', "STRING_BISHOP", "2D_white_bishop.png"}, {'T', "STRING_ROOK", "2D_white_rook.png"},
      {'D', "STRING_QUEEN", "2D_white_queen.png"},   {'K', "STRING_KING", "2D_white_king.png"}};
  for (const auto& p : kPieces) {
    if (p.letter == moveText[0]) {
      pieceName = tr(p.key);
      piecePicture = p.picture;
    }
  }
  // The square starts after the letter, or after the 'x' of a capture. "Sf3" gives from = 1 and
  // "f3"; "Dxe7" gives from = 2 and "e7". Whatever follows the two characters is dropped.
  const std::size_t from = moveText.size() > 1 && moveText[1] == 'x' ? 2 : 1;
  if (moveText.size() > from) squareText = moveText.substr(from, 2);
}

// Either reports that there are no coins, shows again a hint already bought in full, or opens the
// offer for the next step. Only the OK button of the offer leads on to a purchase.
void StarField::hintBtnCallback(scene::Ref*) {
  backAndNext = false;
  ui::playClick();
  if (keys::CoinsAtStart.get() == 0) {
    removeHintPopup();
    notEnoughCoins();
    return;
  }
  Puzzle* puzzle = layer->getCurrentPuzzle();
  // Until the right first move is found, hints are about the key and the flags live in the puzzle.
  // After that they are about the answer to Black's reply, and the flags live in the current pair,
  // which is read only in that phase.
  const bool keyPhase = !puzzle->isFirstMoveCorrect();
  MovePair* pair = layer->getBlackPair();
  const bool firstUsed = keyPhase ? puzzle->isFirstHintUsed() : pair->isFirstHintUsed();
  const bool secondUsed = keyPhase ? puzzle->isSecondHintUsed() : pair->isSecondHintUsed();
  // The steps follow what the records say was bought, whatever pop-ups were closed before.
  offerStep = firstUsed ? 1 : 0;
  displayStep = firstUsed ? 1 : 0;
  // With both steps paid for there is nothing to offer. The display step is set to 1 so that the
  // piece and its square appear together.
  if (secondUsed) {
    displayStep = 1;
    showSecondHint();
    return;
  }
  // A first move has been made but was not the right one, so the text of the first display must
  // tell the player to go back before the next move.
  if (keyPhase && layer->getFirstMoveDone()) backAndNext = true;
  layer->setButtonsEnabled(false);
  openOffer();
  // Flipped only after openOffer has used it to choose the step picture and text.
  // cancelBtnCallback flips it back: 0 becomes 1 here and 0 again on cancel.
  offerStep ^= 1;
}

// Replaces any open hint pop-up with an empty frame over the board, the coin in its corner.
bool StarField::openHintFrame(const char* name) {
  // The old frame goes first, as hintPopup is about to be overwritten and is the only handle this
  // class keeps for removing it. When the offer's OK button leads here, this is what closes the
  // offer.
  removeHintPopup();
  hintPopup = ui::popupPicture("popup.png");
  if (!hintPopup) return false;
  const scene::Size size = hintPopup->getContentSize();
  hintPopup->setPosition(layer->getBoardSprite()->getPosition());
  hintPopup->setScale(1.2f);
  hintPopup->setName(name);
  layer->addChild(hintPopup, 4);
  ModalShield::attachTo(hintPopup);
  if (scene::Sprite* coin = scene::Sprite::create(skin + "_button_coin_0.png")) {
    coin->setPosition(size.width * 0.18f, size.height * 0.78f);
    hintPopup->addChild(coin, 2);
  }
  return true;
}

void StarField::openOffer() {
  if (!openHintFrame("hintOffer")) return;
  const scene::Size size = hintPopup->getContentSize();
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  if (scene::Sprite* step =
          scene::Sprite::create(offerStep == 0 ? "hint_step1.png" : "hint_step2.png")) {
    step->setPosition(size.width * 0.5f, size.height * 0.75f);
    hintPopup->addChild(step, 2);
  }
  scene::Label* text = ui::scaledLabel(
      tr(offerStep == 0 ? "STRING_HINT_TEXT1" : "STRING_HINT_TEXT2"), ui::kBoldFont, 24.0f, dark);
  text->setWidth(size.width * 0.86f);
  text->setAlignment(scene::TextAlignment::Center);
  text->setPosition(size.width / 2.0f, size.height * 0.47f);
  hintPopup->addChild(text, 2);
  if (scene::Sprite* coin = scene::Sprite::create("icon_coin_mini.png")) {
    coin->setScale(0.8f);
    coin->setPosition(size.width * 0.78f, size.height * 0.78f);
    hintPopup->addChild(coin, 2);
  }
  scene::Label* coins =
      ui::scaledLabel(std::to_string(keys::CoinsAtStart.get()), ui::kBoldFont, 24.0f, dark);
  coins->setPosition(size.width * 0.88f, size.height * 0.78f);
  coins->setName("coins");
  hintPopup->addChild(coins, 2);
  scene::MenuItem* ok =
      ui::captionButton(tr("STRING_OK_BTN_LABEL"), [this](scene::Ref* s) { okBtnCallback(s); });
  scene::MenuItem* cancel = ui::captionButton(tr("STRING_CANCEL_BTN_LABEL"),
                                              [this](scene::Ref* s) { cancelBtnCallback(s); });
  // Only buttons that could be created go into the menu, so one that fails leaves the other
  // usable.
  std::vector<scene::MenuItem*> items;
  if (ok) {
    ok->setPosition(size.width * 0.27f, size.height * 0.16f);
    items.push_back(ok);
  }
  if (cancel) {
    cancel->setPosition(size.width * 0.73f, size.height * 0.16f);
    items.push_back(cancel);
  }
  popupMenuOn(hintPopup, items);
}

void StarField::okBtnCallback(scene::Ref*) {
  layer->getCurrentPuzzle()->setInProgress();
  showSecondHint();
}

// Takes the price for the next unbought step and reports which one through the two out flags; the
// caller stores that in the puzzle or pair. With 25 coins the first step leaves 15 and the second
// 5. When both are already used it returns true with both flags false and takes nothing. False
// means too few coins, with nothing changed.
bool StarField::buyStep(bool firstUsed, bool secondUsed, bool& boughtFirst, bool& boughtSecond) {
  boughtFirst = boughtSecond = false;
  if (firstUsed && secondUsed) return true;
  const int coins = keys::CoinsAtStart.get();
  if (coins < kHintPrice) return false;
  keys::CoinsAtStart.set(coins - kHintPrice);
  (firstUsed ? boughtSecond : boughtFirst) = true;
  return true;
}

// Buys the next step if one is left, then shows the hint. It is reached from the offer's OK button
// and, for a hint already paid for, straight from hintBtnCallback. The display depends on
// displayStep, which hintBtnCallback must have set from the stored flags beforehand.
void StarField::showSecondHint() {
  // The price and the hint it buys are stored together.
  platform::SettingsTransaction purchase;
  ui::playClick();
  Puzzle* puzzle = layer->getCurrentPuzzle();
  bool boughtFirst = false, boughtSecond = false;
  // The same choice of phase as in hintBtnCallback, so the flags charged here are those the offer
  // was based on.
  if (!puzzle->isFirstMoveCorrect()) {
    setSpriteStrForHint(puzzle->getFirstGoodMoveStr());
    if (!buyStep(puzzle->isFirstHintUsed(), puzzle->isSecondHintUsed(), boughtFirst, boughtSecond))
      return;
    if (boughtFirst) puzzle->setFirstHintUsed(true);
    if (boughtSecond) puzzle->setSecondHintUsed(true);
  } else {
    MovePair* pair = layer->getBlackPair();
    setSpriteStrForHint(puzzle->getSecondGoodMoveStr());
    if (!buyStep(pair->isFirstHintUsed(), pair->isSecondHintUsed(), boughtFirst, boughtSecond))
      return;
    if (boughtFirst) pair->setFirstHintUsed(true);
    if (boughtSecond) pair->setSecondHintUsed(true);
    secondPhaseStarted = true;
  }
  // Also runs when buyStep had nothing to sell, so looking at a bought hint again costs points
  // though no coins. The score bar is refreshed afterwards to show the new value.
  puzzle->hintBought();
  if (layer->getScoreField()) layer->getScoreField()->updateScore();

  layer->setButtonsEnabled(false);
  if (!openHintFrame("hintDisplay")) return;
  const scene::Size size = hintPopup->getContentSize();
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  if (scene::Sprite* step =
          scene::Sprite::create(displayStep == 0 ? "hint_step1.png" : "hint_step2.png")) {
    step->setPosition(size.width * 0.82f, size.height * 0.78f);
    hintPopup->addChild(step, 2);
  }
  scene::Sprite* marker = scene::Sprite::create(skin + "_marker_move.png");
  if (marker) {
    marker->setPosition(size.width * 0.62f, size.height * 0.55f);
    hintPopup->addChild(marker, 2);
  }
  // The piece alone (the first step) stands in the middle; with the square it moves left.
  const float pieceX = displayStep == 0 ? 0.5f : 0.3f;
  if (!piecePicture.empty()) {
    if (scene::Sprite* piece = scene::Sprite::create(piecePicture)) {
      piece->setScale(1.2f);
      piece->setPosition(size.width * pieceX, size.height * 0.55f);
      piece->setName("hintPiece");
      hintPopup->addChild(piece, 3);
    }
  }
  hintSquareLabel = ui::scaledLabel(squareText, ui::kBoldFont, 75.0f, dark);
  hintSquareLabel->setPosition(size.width * 0.62f, size.height * 0.55f);
  hintSquareLabel->setName("hintSquare");
  // The square's name fits inside its marker.
  if (marker) {
    // The label shrinks one size at a time until it takes at most 0.8 of the marker's width. For a
    // 100 wide marker the room is 80; a text 95 wide at size 75 that shrinks in proportion stops
    // at 63, about 79.8 wide. The floor of 8 ends the loop even if the text never fits.
    const float room = 0.8f * marker->getContentSize().width;
    float fontSize = hintSquareLabel->getFontSize();
    while (hintSquareLabel->getContentSize().width > room && fontSize > 8.0f) {
      fontSize -= 1.0f;
      hintSquareLabel->setFontSize(fontSize);
    }
    marker->setName("hintMarker");
  }
  hintPopup->addChild(hintSquareLabel, 4);
  hintLabel = ui::scaledLabel("", ui::kBoldFont, 26.0f, dark);
  hintLabel->setWidth(size.width * 0.9f);
  hintLabel->setAlignment(scene::TextAlignment::Center);
  hintLabel->setPosition(size.width / 2.0f, size.height * 0.32f);
  hintPopup->addChild(hintLabel, 4);
  // The first step hides the square and its marker, since only the piece has been paid for.
  // displayStep changes only here, after the step picture and the piece's place have been chosen
  // from the old value.
  if (displayStep == 0) {
    if (marker) marker->setVisible(false);
    hintSquareLabel->setVisible(false);
    hintLabel->setString(tr(backAndNext ? "STRING_BACK_AND_NEXT_MOVE" : "STRING_NEXT_MOVE") + " " +
                         pieceName);
    displayStep = 1;
  } else {
    hintLabel->setString(pieceName);
  }
  // Closing the display needs the same work as cancelling, so its OK button shares
  // cancelBtnCallback.
  if (scene::MenuItem* ok = ui::captionButton(tr("STRING_OK_BTN_LABEL"),
                                              [this](scene::Ref* s) { cancelBtnCallback(s); })) {
    ok->setPosition(size.width / 2.0f, size.height * 0.15f);
    popupMenuOn(hintPopup, {ok});
  }
}

// The two labels are children of the pop-up and go with it, so their pointers are cleared too;
// otherwise getHintLabel and getHintSquareLabel could return dead nodes. Harmless when no pop-up
// is open.
void StarField::removeHintPopup() {
  if (hintPopup) hintPopup->removeFromParent();
  hintPopup = nullptr;
  hintLabel = nullptr;
  hintSquareLabel = nullptr;
}

// Closes whichever pop-up is open and gives the board its buttons back. It serves the offer, the
// hint display and the coins message. The flip of offerStep does not carry into the next offer,
// because hintBtnCallback sets the step afresh.
void StarField::cancelBtnCallback(scene::Ref*) {
  ui::playClick();
  offerStep ^= 1;
  layer->setButtonsEnabled(true);
  removeHintPopup();
  if (coinsPopup) coinsPopup->removeFromParent();
  coinsPopup = nullptr;
}

// Removes an earlier message before making a new one, so at most one is on the board layer. The
// buttons are turned off only once the pop-up exists, as its own button is what turns them on
// again.
void StarField::notEnoughCoins() {
  if (coinsPopup) coinsPopup->removeFromParent();
  coinsPopup = ui::popupPicture("popup.png");
  if (!coinsPopup) return;
  const scene::Size size = coinsPopup->getContentSize();
  coinsPopup->setPosition(layer->getBoardSprite()->getPosition());
  coinsPopup->setName("notEnoughCoins");
  layer->addChild(coinsPopup, 10);
  ModalShield::attachTo(coinsPopup);
  layer->setButtonsEnabled(false);
  scene::Label* text =
      ui::scaledLabel(tr("NOT_ENOUGH_COINS_MSG"), ui::kBoldFont, popupFontSize, ui::darkColour());
  text->setWidth(size.width * 0.9f);
  text->setAlignment(scene::TextAlignment::Center);
  text->setPosition(size.width / 2.0f, size.height * 0.6f);
  coinsPopup->addChild(text, 2);
  if (scene::MenuItem* cancel = ui::captionButton(
          tr("STRING_CANCEL_BTN_LABEL"), [this](scene::Ref* s) { cancelBtnCallback(s); })) {
    cancel->setPosition(size.width / 2.0f, size.height * 0.18f);
    popupMenuOn(coinsPopup, {cancel});
  }
}

// The puzzle's records are reset before the restart, so the new attempt starts from them. A solved
// puzzle skips setDoFirstCorrectMove. The restart comes last, and nothing of this bar is touched
// after it.
void StarField::undoBtnCallback(scene::Ref*) {
  ui::playClick();
  Puzzle* puzzle = layer->getCurrentPuzzle();
  puzzle->resetForRetry();
  if (!puzzle->isSolved()) puzzle->setDoFirstCorrectMove(false);
  layer->restartAtOnce();
}

}  // namespace tarnwick
