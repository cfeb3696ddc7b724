// BoardPopups.cpp: the board layer's pop-ups (promotion, success, failure, next puzzle not yet
// available, rules, achievement) and the ways out of the play scene.
#include "engine/controller.h"
#include "platform/Log.h"
#include "platform/SettingsKeys.h"
#include "play/Achievements.h"
#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/GameScene.h"
#include "play/PawnInBoard.h"
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "play/rules/Judge.h"
#include "puzzle/ExceptionTables.h"
#include "puzzle/Puzzle.h"
#include "scene/Director.h"
#include "scene/IntervalActions.h"
#include "scene/Transition.h"
#include "state/InventorySync.h"
#include "state/LanguageManager.h"
#include "state/ResourceManager.h"
#include "widgets/MenuButton.h"
#include "widgets/ModalShield.h"
#include "widgets/Navigator.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

constexpr float kSceneFade = 0.25f;
constexpr float kSuccessScale = 1.2f;

using ui::tr;

// A menu at the pop-up's origin holding `items`, so item positions are pop-up coordinates.
// Asked before the shield under the pop-up, which keeps every other touch from the board.
scene::Menu* popupMenu(scene::Sprite* popup, const std::vector<scene::MenuItem*>& items) {
  scene::Menu* menu = scene::Menu::createWithItems(items);
  menu->setPosition(0.0f, 0.0f);
  menu->setTouchPriority(ui::kPopupMenuPriority);
  popup->addChild(menu, 10);
  return menu;
}

scene::Label* addLabel(scene::Node* parent, const std::string& text, const char* font, float size,
                       const scene::Color3B& colour, float x, float y, int z = 5) {
  scene::Label* label = ui::scaledLabel(text, font, size, colour);
  label->setPosition(x, y);
  parent->addChild(label, z);
  return label;
}

void setCaptionColour(scene::MenuItem* item, const scene::Color3B& colour) {
  if (auto* button = dynamic_cast<MenuButton*>(item)) {
    if (button->getCaption()) button->getCaption()->setColor(colour);
  }
}

}  // namespace

scene::Node* BoardChessLayer::getOpenPopup() const {
  for (scene::Sprite* popup :
       {promotionPopup, successPopup, failedPopup, unavailablePopup, rulesPopup, achievementPopup}) {
    if (popup) return popup;
  }
  return nullptr;
}

bool BoardChessLayer::hasOpenPopup() const {
  return getOpenPopup() || (starField && (starField->getHintPopup() || starField->getCoinsPopup()));
}

void BoardChessLayer::showOnBoard(scene::Sprite* popup, int z) {
  boardSprite->addChild(popup, z);
  ModalShield::attachTo(popup);
}

void BoardChessLayer::removePopup(scene::Sprite*& popup) {
  if (!popup) return;
  popup->removeFromParent();
  popup = nullptr;
}

// Promotion ----------------------------------------------------------------------------------

void BoardChessLayer::showPromotionlayer() {
  setButtonsEnabled(false);
  promotionPopup = ui::popupPicture("popup.png");
  if (!promotionPopup) return;
  const scene::Size size = promotionPopup->getContentSize();
  promotionPopup->setPosition(boardSprite->getContentSize().width / 2.0f,
                              boardSprite->getContentSize().height / 2.0f);
  promotionPopup->setScale(1.0f, 0.8f);
  showOnBoard(promotionPopup, 4);
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  addLabel(promotionPopup, tr("STRING_PROMOTION"), ui::kBoldFont, 30.6f, dark, size.width / 2.0f,
           size.height * 0.82f)
      ->setScale(1.0f, 1.25f);
  scene::Label* text = addLabel(promotionPopup, tr("STRING_CHANGE_PAWN"), ui::kBoldFont, 30.6f, dark,
                                size.width / 2.0f, size.height * 0.62f);
  text->setName("message");
  text->setWidth(size.width * 0.9f);
  text->setAlignment(scene::TextAlignment::Center);
  text->setScale(1.0f, 1.25f);
  scene::MenuItem* knight = scene::MenuItemImage::create("2D_white_knight.png", "2D_white_knight.png",
                                                         [this](scene::Ref* s) { knightBtnCallback(s); });
  scene::MenuItem* queen = scene::MenuItemImage::create("2D_white_queen.png", "2D_white_queen.png",
                                                        [this](scene::Ref* s) { queenBtnCallback(s); });
  std::vector<scene::MenuItem*> items;
  if (knight) {
    knight->setName("STRING_KNIGHT");
    knight->setPosition(size.width * 0.32f, size.height * 0.3f);
    knight->setScale(1.4f, 1.75f);
    items.push_back(knight);
  }
  if (queen) {
    queen->setName("STRING_QUEEN");
    queen->setPosition(size.width * 0.68f, size.height * 0.3f);
    queen->setScale(1.4f, 1.75f);
    items.push_back(queen);
  }
  popupMenu(promotionPopup, items);
}

void BoardChessLayer::promote(int type, const char* suffix) {
  removePopup(promotionPopup);
  if (lastMovedPiece) {
    lastMovedPiece->setType(type);
    lastMovedPiece->setPicture(keys::PiecesStyle.get() + suffix);
  }
  blackMove();
  whiteTurn = false;
}

void BoardChessLayer::choosePromotion(int type, const char* suffix, scene::Ref* button) {
  ui::playClick();
  setButtonsEnabled(true);
  const bool arcadeAnswer = currentPuzzle->isArcade() && currentPuzzle->isFirstMoveCorrect() &&
                            currentPuzzle->isSecondMoveCorrect();
  if ((arcadeAnswer || answerAwaitsPiece) && !promotionAccepted(attempt(), type)) {
    if (arcadeAnswer) {
      // The question stays open: keep the board and the bars frozen under it, and say why the
      // piece was refused, with a shake of its button.
      setButtonsEnabled(false);
      if (auto* message = dynamic_cast<scene::Label*>(promotionPopup ? promotionPopup->getChildByName("message") : nullptr)) {
        message->setString(tr("STRING_PROMOTION_NO_MATE"));
        message->setFontSize(ui::fontSize(22.0f));  // two lines where the question had one
      }
      if (auto* item = dynamic_cast<scene::Node*>(button)) {
        const float reach = 0.06f * item->getContentSize().width;
        item->stopAllActions();
        item->runAction(scene::Sequence::create(
            scene::MoveBy::create(0.04f, {reach, 0}), scene::MoveBy::create(0.08f, {-2 * reach, 0}),
            scene::MoveBy::create(0.08f, {2 * reach, 0}), scene::MoveBy::create(0.04f, {-reach, 0})));
      }
      ui::playSound(ui::kWrongSound);
      return;
    }
    // Puzzle mode: the wrong piece fails the attempt; Black replies and nothing was paid.
    answerAwaitsPiece = false;
  }
  if (answerAwaitsPiece) {
    answerAwaitsPiece = false;
    secondStarHandling();
  }
  promote(type, suffix);
}

void BoardChessLayer::queenBtnCallback(scene::Ref* sender) {
  choosePromotion(kQueen, "_white_queen.png", sender);
}

void BoardChessLayer::knightBtnCallback(scene::Ref* sender) {
  choosePromotion(kKnight, "_white_knight.png", sender);
}

// Success ------------------------------------------------------------------------------------

void BoardChessLayer::showSuccesslayer() {
  currentPuzzle->storeData(false);
  setButtonsEnabled(false);
  successPopup = ui::popupPicture("popup_success.png");
  if (!successPopup) return;
  const scene::Size size = successPopup->getContentSize();
  const scene::Size boardSize = boardSprite->getContentSize();
  successCentre = scene::Vec2(boardSize.width / 2.0f, boardSize.height / 2.0f);
  successLowered = false;
  successPopup->setPosition(successCentre);
  successPopup->setScale(0.2f);
  successPopup->runAction(scene::ScaleTo::create(0.15f, kSuccessScale));
  ui::playSound(ui::kSuccessSound);
  showOnBoard(successPopup, 6);

  const bool arcade = currentPuzzle->isArcade();
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  addLabel(successPopup, tr("STRING_SUCCESS"), ui::kBoldFont, 34.0f, dark, size.width / 2.0f,
           size.height * 0.9f);
  if (arcade) {
    scene::Label* caption = addLabel(successPopup, tr("STRING_SCORE"), ui::kRegularFont, 26.0f, dark,
                                     size.width * 0.12f, size.height * 0.8f);
    caption->setAnchorPoint(scene::Vec2(0.0f, 0.5f));
    scene::Label* value = addLabel(successPopup, std::to_string(currentPuzzle->getScore()), ui::kBoldFont,
                                   26.0f, dark, size.width * 0.88f, size.height * 0.8f);
    value->setAnchorPoint(scene::Vec2(1.0f, 0.5f));
  }

  // The wheel: one segment per variation, the solved ones drawn over the open ones.
  const std::vector<MovePair*> moves = currentPuzzle->getMovesHistory();
  const int total = static_cast<int>(moves.size());
  int solved = 0;
  for (MovePair* pair : moves) solved += pair->isSolved() ? 1 : 0;
  if (scene::Sprite* wheel = scene::Sprite::create(skin + "_wheel_bg.png")) {
    wheel->setScale(0.9f);
    wheel->setPosition(size.width / 2.0f, size.height * (arcade ? 0.58f : 0.63f));
    wheel->setName("wheel");
    successPopup->addChild(wheel, 2);
    const scene::Vec2 centre(wheel->getContentSize().width / 2.0f, wheel->getContentSize().height / 2.0f);
    const float step = total == 7 ? 51.5f : static_cast<float>(360 / (total > 0 ? total : 1));
    const std::string open = skin + "_wheel_" + std::to_string(total) + "_2.png";
    const std::string done = skin + "_wheel_" + std::to_string(total) + "_1.png";
    auto segment = [&](const std::string& picture, int k, int z) {
      if (scene::Sprite* s = scene::Sprite::create(picture)) {
        s->setPosition(centre);
        s->setRotation(static_cast<float>(k - 1) * step);
        s->setName(z == 4 ? "solved" : "open");
        wheel->addChild(s, z);
      }
    };
    segment(open, 1, 3);
    segment(done, 1, 4);
    for (int k = 2; k <= total; ++k) segment(open, k, 3);
    for (int k = 2; k <= solved; ++k) segment(done, k, 4);
    scene::Label* count = ui::scaledLabel(std::to_string(solved) + "/" + std::to_string(total), ui::kBoldFont,
                                        40.0f, dark);
    count->setPosition(centre);
    count->setName("count");
    wheel->addChild(count, 6);
  }

  scene::MenuItem* next = ui::captionButton(tr("STRING_NEXT"), [this](scene::Ref* s) { nextBtnCallback(s); });
  scene::MenuItem* replay =
      ui::captionButton(tr("STRING_REPLAY_VARIANT"), [this](scene::Ref* s) { replayVBtnCallback(s); });
  scene::MenuItem* nextV =
      ui::captionButton(tr("STRING_NEXT_VARIANT"), [this](scene::Ref* s) { nextVBtnCallback(s); });
  std::vector<scene::MenuItem*> items;
  const float rows[] = {0.33f, 0.2f, 0.07f};
  int row = 0;
  for (scene::MenuItem* item : {next, replay, nextV}) {
    if (!item) continue;
    item->setScale(1.1f);
    item->setPosition(size.width / 2.0f, size.height * rows[row++]);
    items.push_back(item);
  }
  if (nextV && currentPuzzle->getStars() == 3) {
    nextV->setEnabled(false);
    nextV->setOpacity(100);
    if (auto* button = dynamic_cast<MenuButton*>(nextV); button && button->getCaption()) {
      button->getCaption()->setOpacity(100);
    }
  }
  scene::MenuItem* hide = scene::MenuItemImage::create("hideButton.png", "hideButton.png", nullptr);
  scene::MenuItem* show = scene::MenuItemImage::create("showButton.png", "showButton.png", nullptr);
  if (hide && show) {
    scene::MenuItemToggle* toggle = scene::MenuItemToggle::create(
        {hide, show}, [this](scene::Ref* s) { showHidePupupBtnCallback(s); });
    toggle->setName("toggle");
    toggle->setPosition(size.width * 0.88f, size.height * 0.94f);
    items.push_back(toggle);
  }
  popupMenu(successPopup, items);
  if (keys::IsIDsSetted.get() && !keys::FirstConnectionToServer.get()) {
    InventorySync(*ResourceManager::getInstance()).updateStateOnServer();
  }
}

void BoardChessLayer::showHidePupupBtnCallback(scene::Ref*) {
  if (!successPopup) return;
  ui::playClick();
  successLowered = !successLowered;
  if (!successLowered) {
    successPopup->setPosition(successCentre);
    return;
  }
  // Lowered so that only its top band (title and toggle) stays over the bottom of the board.
  const float height = successPopup->getContentSize().height * kSuccessScale;
  successPopup->setPosition(successCentre.x, boardSprite->getContentSize().height * 0.22f - height / 2.0f);
}

void BoardChessLayer::nextBtnCallback(scene::Ref*) {
  ui::playClick();
  blackPair->setUsed(false);
  removePopup(successPopup);
  const std::vector<Puzzle*> opened = ResourceManager::getInstance()->getPuzzlesOpened();
  if (opened.empty()) {
    showUnavailableNextPuzzle();
    return;
  }
  showGameSceneOfDay(opened.front()->getDay(), true);
}

void BoardChessLayer::replayVBtnCallback(scene::Ref*) {
  ui::playClick();
  removePopup(successPopup);
  currentPuzzle->setScore(currentPuzzle->getPrevScore());
  currentPuzzle->setCurrentSecondMove();
  showGameSceneOfDay(currentPuzzle->getDay(), true);
}

void BoardChessLayer::nextVBtnCallback(scene::Ref*) {
  ui::playClick();
  blackPair->setUsed(false);
  if (currentPuzzle->getStars() == 3) return;
  removePopup(successPopup);
  currentPuzzle->setCurrentSecondMove();
  showGameSceneOfDay(currentPuzzle->getDay(), true);
}

// Failure and retry --------------------------------------------------------------------------

void BoardChessLayer::showFailedlayer() {
  setButtonsEnabled(false);
  failedPopup = ui::popupPicture("popup.png");
  if (!failedPopup) return;
  const scene::Size size = failedPopup->getContentSize();
  failedPopup->setPosition(boardSprite->getContentSize().width / 2.0f, boardSprite->getContentSize().height / 2.0f);
  failedPopup->setScale(1.0f, 0.8f);
  showOnBoard(failedPopup, 4);
  scene::Label* title = addLabel(failedPopup, tr("STRING_PUZZLE_FAILED"), ui::kBoldFont, 34.0f,
                                 ui::darkColour(), size.width / 2.0f, size.height * 0.68f);
  title->setScale(1.0f, 1.25f);
  scene::MenuItem* retry =
      ui::captionButton(tr("STRING_RETRY"), [this](scene::Ref* s) { retryBtnCallback(s); }, 30.0f, 9);
  if (retry) {
    retry->setPosition(size.width / 2.0f, size.height * 0.3f);
    retry->setScale(1.0f, 1.25f);
    popupMenu(failedPopup, {retry});
  }
}

void BoardChessLayer::retryBtnCallback(scene::Ref*) {
  ui::playClick();
  removePopup(failedPopup);
  currentPuzzle->resetForRetry();
  showGameSceneOfDay(currentPuzzle->getDay(), true);
}

// No next puzzle yet ---------------------------------------------------------------------------

void BoardChessLayer::showUnavailableNextPuzzle() {
  setButtonsEnabled(false);
  unavailablePopup = ui::popupPicture("popup.png");
  if (!unavailablePopup) return;
  const scene::Size size = unavailablePopup->getContentSize();
  unavailablePopup->setPosition(boardSprite->getContentSize().width / 2.0f,
                                boardSprite->getContentSize().height / 2.0f);
  showOnBoard(unavailablePopup, 4);
  const scene::Color3B buttonColour = ui::buttonCaptionColour();
  // The pop-up picture is light in both skins: the text is dark to stay readable.
  const scene::Color3B textColour = ui::darkColour();
  const std::string text = tr("STRING_UNAVIALABLE_NEXT_LEVEL1") +
                           ResourceManager::getInstance()->gethoursToUnlackPuzzle() +
                           tr("STRING_UNAVIALABLE_NEXT_LEVEL2");
  scene::Label* label = addLabel(unavailablePopup, text, ui::kBoldFont, 20.4f, textColour, size.width / 2.0f,
                                 size.height * 0.62f);
  label->setWidth(size.width * 0.9f);
  label->setAlignment(scene::TextAlignment::Center);
  scene::MenuItem* menu = ui::captionButton(tr("STRING_MENU"), [this](scene::Ref* s) { menuBtnCallback(s); });
  scene::MenuItem* unlockItem =
      ui::captionButton(tr("STRING_UNLOCK_1"), [this](scene::Ref* s) { unlockBtnCallback(s); }, 30.0f, 6);
  std::vector<scene::MenuItem*> items;
  if (menu) {
    menu->setPosition(size.width * 0.27f, size.height * 0.2f);
    setCaptionColour(menu, buttonColour);
    items.push_back(menu);
  }
  if (unlockItem) {
    unlockItem->setPosition(size.width * 0.73f, size.height * 0.2f);
    setCaptionColour(unlockItem, buttonColour);
    items.push_back(unlockItem);
  }
  popupMenu(unavailablePopup, items);
}

void BoardChessLayer::unlockBtnCallback(scene::Ref*) {
  ui::playClick();
  removePopup(unavailablePopup);
  ResourceManager::getInstance()->setSceneBefore("Game");
  scene::Scene* list = navigator().levelSelect();
  if (!list) {
    platform::logLine("board layer: no puzzle list scene to go to");
    return;
  }
  removeSearcher();
  scene::Director* director = scene::Director::getInstance();
  director->setProjection(scene::Projection::TwoD);
  director->replaceScene(
      scene::TransitionZoomFlip::create(kSceneFade, list, scene::TransitionZoomFlip::Axis::Horizontal));
}

// Menu and back key --------------------------------------------------------------------------

void BoardChessLayer::keyBackClicked() {
  // A pop-up holds the key. The success, failure and no-next-puzzle pop-ups end the play, so
  // there it leaves to the menu as the board's menu button does; the others wait for their own
  // buttons.
  if (promotionPopup || rulesPopup || achievementPopup ||
      (starField && (starField->getHintPopup() || starField->getCoinsPopup()))) {
    return;
  }
  menuBtnCallback(nullptr);
}

void BoardChessLayer::menuBtnCallback(scene::Ref*) {
  if (leaving) return;
  ui::playClick();
  if (successPopup) {
    blackPair->setUsed(false);
    removePopup(successPopup);
  }
  removePopup(failedPopup);
  removePopup(unavailablePopup);
  if (!currentPuzzle->isSolved()) {
    currentPuzzle->reset();
    currentPuzzle->setOpened();
    currentPuzzle->setInProgress();
  }
  leaveTo(navigator().mainMenu(), true);
}

void BoardChessLayer::showMainMenu() {
  if (leaving) return;
  leaveTo(navigator().mainMenu(), true);
}

void BoardChessLayer::restartAtOnce() { showGameSceneOfDay(currentPuzzle->getDay(), false); }

void BoardChessLayer::leaveTo(scene::Scene* next, bool crossFade) {
  if (!next) {
    platform::logLine("board layer: no scene to go to");
    return;
  }
  removeSearcher();
  scene::Director* director = scene::Director::getInstance();
  director->setProjection(scene::Projection::TwoD);
  if (crossFade) {
    director->replaceScene(scene::TransitionCrossFade::create(kSceneFade, next));
  } else {
    director->replaceScene(next);
  }
}

void BoardChessLayer::showGameSceneOfDay(int day, bool crossFade) {
  leaveTo(GameScene::createWithDay(day), crossFade);
}

void BoardChessLayer::removeSearcher() {
  leaving = true;
  unschedule("onBlackMove");
  unschedule("delayForFinishGame");
  unschedule("delayForFaildGame");
  // The board stays on show through the cross-fade to the next scene; locked, its squares
  // claim and ignore every touch meanwhile.
  lock();
  searcher.reset();
}

void BoardChessLayer::onExit() {
  Layer::onExit();
  if (scoreField) scoreField->enableTimer(false);
}

// Rules ----------------------------------------------------------------------------------------

void BoardChessLayer::showBasicRulez() {
  setButtonsEnabled(false);
  rulesPopup = ui::popupPicture("popup.png");
  if (!rulesPopup) return;
  const scene::Size size = rulesPopup->getContentSize();
  rulesPopup->setPosition(boardSprite->getContentSize().width / 2.0f, boardSprite->getContentSize().height / 2.0f);
  rulesPopup->setScale(1.3f);
  showOnBoard(rulesPopup, 4);
  if (scene::Sprite* icon = scene::Sprite::create("icon_die.png")) {
    icon->setPosition(size.width / 2.0f, size.height);
    rulesPopup->addChild(icon, 5);
  }
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  addLabel(rulesPopup, tr("STRING_RULES"), ui::kBoldFont, 34.0f, dark, size.width / 2.0f, size.height * 0.8f);
  // The text keeps a readable size (larger with the large-font setting) and scrolls in the
  // area between the title and the button when it is longer than that area.
  const scene::Size area(size.width * 0.9f, size.height * 0.5f);
  scene::Label* text = ui::scaledLabel(tr("RULES_FIRST_MSG"), ui::kBoldFont, kRulesTextSize, dark);
  scene::ScrollView* scroll = ui::makeVerticalScrollView(area, text ? text->getContentSize().height : 0.0f);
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
    rulesPopup->addChild(scroll, 5);
  }
  if (scene::MenuItem* ok = ui::captionButton(tr("STRING_OK_BTN_LABEL"), [this](scene::Ref* s) { okBtnRulezCallback(s); })) {
    ok->setScale(0.909f);
    ok->setPosition(size.width / 2.0f, size.height * 0.13f);
    popupMenu(rulesPopup, {ok});
  }
}

void BoardChessLayer::okBtnRulezCallback(scene::Ref*) {
  ui::playClick();
  setButtonsEnabled(true);
  removePopup(rulesPopup);
}

// Achievements -------------------------------------------------------------------------------

bool BoardChessLayer::checkTypeOfAchievement() {
  achievementText.clear();
  achievementCoins = 0;
  const AchievementRule* rule = grantNextAchievement(AchievementFacts::collect(*currentPuzzle));
  if (!rule) return false;
  achievementText = LanguageManager::Translate(rule->textKey);
  achievementCoins = rule->coins;
  return true;
}

void BoardChessLayer::showAchievement() {
  setButtonsEnabled(false);
  achievementPopup = ui::popupPicture("popup.png");
  if (!achievementPopup) return;
  const scene::Size size = achievementPopup->getContentSize();
  achievementPopup->setPosition(boardSprite->getContentSize().width / 2.0f,
                                boardSprite->getContentSize().height / 2.0f);
  achievementPopup->setScale(1.3f);
  showOnBoard(achievementPopup, 4);
  // The coin medallion sits on the pop-up's top edge: an achievement is paid in coins.
  if (scene::Sprite* icon = scene::Sprite::create(skin + "_button_coin_0.png")) {
    icon->setPosition(size.width / 2.0f, size.height);
    achievementPopup->addChild(icon, 5);
  }
  // Texts sit on the light pop-up picture, so they take the dark design colour.
  const scene::Color3B dark = ui::darkColour();
  addLabel(achievementPopup, tr("STRING_ACHIEVEMENT"), ui::kBoldFont, 34.0f, dark, size.width / 2.0f,
           size.height * 0.82f);
  for (float y : {0.76f, 0.42f}) {
    if (scene::Sprite* separator = scene::Sprite::create("popup_separator.png")) {
      separator->setPosition(size.width / 2.0f, size.height * y);
      separator->setScale(size.width * 0.9f / separator->getContentSize().width, 1.0f);
      achievementPopup->addChild(separator, 5);
    }
  }
  scene::Label* text = addLabel(achievementPopup, achievementText, ui::kRegularFont, 34.0f, dark,
                                size.width / 2.0f, size.height * 0.59f);
  text->setWidth(size.width * 0.9f);
  text->setAlignment(scene::TextAlignment::Center);
  if (text->getContentSize().height > size.height * 0.3f) {
    text->setScale(size.height * 0.3f / text->getContentSize().height);
  }
  addLabel(achievementPopup, tr("STRING_COINS_ADDED") + " " + std::to_string(achievementCoins),
           ui::kBoldFont, 26.0f, dark, size.width / 2.0f, size.height * 0.34f);
  scene::Label* current =
      addLabel(achievementPopup, tr("STRING_CURRENT_COINS") + " " + std::to_string(keys::CoinsAtStart.get()),
               ui::kBoldFont, 26.0f, dark, size.width / 2.0f, size.height * 0.25f);
  if (scene::Sprite* coin = scene::Sprite::create("icon_coin_mini.png")) {
    coin->setPosition(size.width / 2.0f + current->getContentSize().width / 2.0f + 24.0f, size.height * 0.25f);
    achievementPopup->addChild(coin, 5);
  }
  if (scene::MenuItem* ok = ui::captionButton(tr("STRING_OK_BTN_LABEL"), [this](scene::Ref* s) { okBtnCallback(s); })) {
    ok->setScale(0.909f);
    ok->setPosition(size.width / 2.0f, size.height * 0.1f);
    popupMenu(achievementPopup, {ok});
  }
}

void BoardChessLayer::okBtnCallback(scene::Ref*) {
  ui::playClick();
  setButtonsEnabled(true);
  removePopup(achievementPopup);
  const bool showSuccess = currentPuzzle->isArcade() ? !playing : !(playing && !blackInCheck);
  if (showSuccess) showSuccesslayer();
}

}  // namespace tarnwick
