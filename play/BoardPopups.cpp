// BoardPopups.cpp: the board layer's pop-ups (promotion, success, failure, next puzzle not yet
// available, rules, achievement) and the ways out of the play scene.
#include "platform/Log.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "play/Achievements.h"
#include "play/BlackReply.h"
#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/GameScene.h"
#include "play/PawnInBoard.h"
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "play/library/SolutionLayer.h"
#include "play/popups/AchievementPopup.h"
#include "play/popups/FailedPopup.h"
#include "play/popups/PopupParts.h"
#include "play/popups/PromotionPopup.h"
#include "play/popups/RulesPopup.h"
#include "play/popups/SuccessPopup.h"
#include "play/popups/UnavailablePopup.h"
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

using popups::addLabel;
using popups::popupMenu;
using popups::setCaptionColour;

// Each pop-up here is opened under the board sprite with the board's buttons disabled, and its
// node is kept in a member that is null while it is closed. The button callbacks either give the
// board back to the player or leave the scene. Promotion sits in the middle of a turn, so its
// callbacks pay any star still owed and then start Black's reply. An achievement can lead on to
// the success pop-up, depending on whether the play has ended. Scene changes go through
// removeSearcher(), which marks the board as leaving, cancels its timers and locks it before the
// director swaps scenes.
constexpr float kSceneFade = 0.25f;

using ui::tr;

// A menu at the pop-up's origin holding `items`, so item positions are pop-up coordinates.
}  // namespace

// Returns the first non-null member in the listed order, or null when none is open. The star
// field's hint and coins pop-ups are not in this list, so code that must respect those too has to
// ask hasOpenPopup().
scene::Node* BoardChessLayer::getOpenPopup() const {
  for (scene::Sprite* popup : {promotionPopup, successPopup, failedPopup, unavailablePopup,
                               rulesPopup, achievementPopup}) {
    if (popup) return popup;
  }
  return nullptr;
}

bool BoardChessLayer::hasOpenPopup() const {
  return getOpenPopup() || (starField && (starField->getHintPopup() || starField->getCoinsPopup()));
}

// Takes the member by reference so that it is nulled along with the removal: a non-null member is
// how hasOpenPopup() and keyBackClicked() recognise an open pop-up. A null member is ignored, so
// menuBtnCallback() can pass several without testing them.
void BoardChessLayer::removePopup(scene::Sprite*& popup) {
  if (!popup) return;
  popup->removeFromParent();
  popup = nullptr;
}

// Promotion ----------------------------------------------------------------------------------

void BoardChessLayer::showPromotionlayer() {
  // The turn is left half done while this question is open: blackMove() runs only after a choice
  // reaches promote().
  setButtonsEnabled(false);
  promotionPopup = PromotionPopup::open(
      boardSprite, [this](scene::Ref* s) { knightBtnCallback(s); },
      [this](scene::Ref* s) { queenBtnCallback(s); });
}

// Completes the turn that onPawnMoved() broke off to ask the question. The new type is set before
// blackMove(), which tests for check and hands the position to the reply, so both must find the
// chosen piece and not the pawn.
void BoardChessLayer::promote(int type, const char* suffix) {
  removePopup(promotionPopup);
  if (lastMovedPiece) {
    lastMovedPiece->setType(type);
    lastMovedPiece->setPicture(keys::PiecesStyle.get() + suffix);
  }
  blackMove();
  whiteTurn = false;
}

// A choice ends in one of three ways: a piece refused in arcade leaves the question open, a wrong
// piece in puzzle mode is played but earns nothing, and an accepted one is paid if its star is
// still owed. The last two go on to promote().
void BoardChessLayer::choosePromotion(int type, const char* suffix, scene::Ref* button) {
  StoredMove move(*this);  // the promoting answer with what it earns, as one move
  ui::playClick();
  setButtonsEnabled(true);
  // Arcade pays the answer before the question opens, so both moves already count as correct here;
  // puzzle mode holds the star back and sets answerAwaitsPiece instead. A pawn promoting on the
  // first move matches neither, so either piece is taken without asking promotionAccepted().
  const bool arcadeAnswer = currentPuzzle->isArcade() && currentPuzzle->isFirstMoveCorrect() &&
                            currentPuzzle->isSecondMoveCorrect();
  if ((arcadeAnswer || answerAwaitsPiece) && !promotionAccepted(attempt(), type)) {
    if (arcadeAnswer) {
      // The question stays open: keep the board and the bars frozen under it, and say why the
      // piece was refused, with a shake of its button.
      setButtonsEnabled(false);
      // The cast yields null when the pop-up is gone or the child is no label; the refusal still
      // stands, just without the new text.
      if (auto* message = dynamic_cast<scene::Label*>(
              promotionPopup ? promotionPopup->getChildByName("message") : nullptr)) {
        message->setString(tr("STRING_PROMOTION_NO_MATE"));
        message->setFontSize(ui::fontSize(22.0f));  // two lines where the question had one
      }
      if (auto* item = dynamic_cast<scene::Node*>(button)) {
        // The four moves add up to zero: a button 200 wide goes 12 right, 24 left, 24 right and 12
        // left, ending where the shake began.
        const float reach = 0.06f * item->getContentSize().width;
        item->stopAllActions();
        item->runAction(scene::Sequence::create(scene::MoveBy::create(0.04f, {reach, 0}),
                                                scene::MoveBy::create(0.08f, {-2 * reach, 0}),
                                                scene::MoveBy::create(0.08f, {2 * reach, 0}),
                                                scene::MoveBy::create(0.04f, {-reach, 0})));
      }
      ui::playSound(ui::kWrongSound);
      return;
    }
    // Puzzle mode: the wrong piece fails the attempt; Black replies and nothing was paid.
    answerAwaitsPiece = false;
  }
  // Paying comes before promote() because secondStarHandling() sets playing to false, and
  // blackMove() then schedules the finish instead of a reply.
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
  SuccessPopup::Actions actions;
  actions.next = [this](scene::Ref* s) { nextBtnCallback(s); };
  actions.replay = [this](scene::Ref* s) { replayVBtnCallback(s); };
  actions.nextVariant = [this](scene::Ref* s) { nextVBtnCallback(s); };
  actions.toggle = [this](scene::Ref* s) { showHidePupupBtnCallback(s); };
  actions.solution = solutionButton();
  success = SuccessPopup::open(boardSprite, *currentPuzzle, skin, actions);
  // The success object drives the toggle, while its node is stored like the other pop-ups so that
  // the shared open and remove code covers it.
  successPopup = success ? success->node() : nullptr;
  if (!successPopup) return;
  ModalShield::attachTo(successPopup);
  InventorySync(*ResourceManager::getInstance()).updateStateOnServerIfConnected();
}

void BoardChessLayer::showHidePupupBtnCallback(scene::Ref*) {
  // Both are tested because removePopup() clears successPopup but leaves success as it was.
  if (!successPopup || !success) return;
  ui::playClick();
  success->toggle();
}

void BoardChessLayer::nextBtnCallback(scene::Ref*) {
  ui::playClick();
  // variationNumber() takes the first used pair as the line being played, so the finished line
  // gives up that mark before the scene changes.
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
  // Undoes what this play did to the score: the previous score was recorded in
  // onEnterTransitionDidFinish(). The pair keeps its used mark here, unlike in the two "next"
  // callbacks.
  currentPuzzle->setScore(currentPuzzle->getPrevScore());
  currentPuzzle->setCurrentSecondMove();
  showGameSceneOfDay(currentPuzzle->getDay(), true);
}

void BoardChessLayer::nextVBtnCallback(scene::Ref*) {
  ui::playClick();
  blackPair->setUsed(false);
  // storeSolve() sets two stars while some variation is unsolved, so three stars mean no variant
  // is left to offer and the pop-up stays.
  if (currentPuzzle->getStars() == 3) return;
  removePopup(successPopup);
  currentPuzzle->setCurrentSecondMove();
  showGameSceneOfDay(currentPuzzle->getDay(), true);
}

// Failure and retry --------------------------------------------------------------------------

void BoardChessLayer::showFailedlayer() {
  setButtonsEnabled(false);
  failedPopup = FailedPopup::open(
      boardSprite, [this](scene::Ref* s) { retryBtnCallback(s); }, solutionButton());
}

// Builds a new button on each call, as the success and failure pop-ups each need their own.
// Pushing a scene does not go through leaveTo(), so the board is not marked as leaving.
scene::MenuItem* BoardChessLayer::solutionButton() {
  scene::MenuItem* item = ui::captionButton(
      tr("STRING_SHOW_SOLUTION"),
      [this](scene::Ref*) {
        ui::playClick();
        // Pushed over the board: its back button returns to the pop-up as it was.
        if (scene::Scene* s = SolutionLayer::sceneOfDay(currentPuzzle->getDay()))
          scene::Director::getInstance()->pushScene(s);
      },
      30.0f);
  if (item != nullptr) item->setName("STRING_SHOW_SOLUTION");
  return item;
}

// Retrying resets the puzzle's state and then builds a new scene for the same day; this board's
// pieces and counters are not rewound.
void BoardChessLayer::retryBtnCallback(scene::Ref*) {
  ui::playClick();
  removePopup(failedPopup);
  currentPuzzle->resetForRetry();
  showGameSceneOfDay(currentPuzzle->getDay(), true);
}

// No next puzzle yet ---------------------------------------------------------------------------

void BoardChessLayer::showUnavailableNextPuzzle() {
  setButtonsEnabled(false);
  unavailablePopup = UnavailablePopup::open(
      boardSprite, skin, ResourceManager::getInstance()->gethoursToUnlackPuzzle(),
      [this](scene::Ref* s) { menuBtnCallback(s); },
      [this](scene::Ref* s) { unlockBtnCallback(s); });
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
  // Repeats the steps of leaveTo() by hand because that method offers a cross-fade or a plain
  // swap, not the zoom flip wanted here.
  removeSearcher();
  scene::Director* director = scene::Director::getInstance();
  director->setProjection(scene::Projection::TwoD);
  director->replaceScene(scene::TransitionZoomFlip::create(
      kSceneFade, list, scene::TransitionZoomFlip::Axis::Horizontal));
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
  // The old scene is still shown during the cross-fade, so a second press could otherwise start
  // another change.
  if (leaving) return;
  ui::playClick();
  if (successPopup) {
    blackPair->setUsed(false);
    removePopup(successPopup);
  }
  removePopup(failedPopup);
  removePopup(unavailablePopup);
  // An unsolved puzzle is reset on the way out. The opened and in-progress marks are set after
  // reset() so that they outlast it; a solved puzzle is left as it is.
  if (!currentPuzzle->isSolved()) {
    currentPuzzle->reset();
    currentPuzzle->setOpened();
    currentPuzzle->setInProgress();
  }
  leaveTo(navigator().mainMenu(), true);
}

void BoardChessLayer::showMainMenu() {
  // Unlike menuBtnCallback(), this neither resets an unsolved puzzle nor closes pop-ups.
  if (leaving) return;
  leaveTo(navigator().mainMenu(), true);
}

void BoardChessLayer::restartAtOnce() {
  showGameSceneOfDay(currentPuzzle->getDay(), false);
}

void BoardChessLayer::leaveTo(scene::Scene* next, bool crossFade) {
  // Checked before removeSearcher(), so without a next scene the board keeps its timers, is not
  // locked and can still be left later.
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

// The three keys must match the strings BoardTurns.cpp schedules under. With a key changed in one
// place only, its timer would survive this call and could open a pop-up or play Black's move
// during the fade.
void BoardChessLayer::removeSearcher() {
  leaving = true;
  unschedule("onBlackMove");
  unschedule("delayForFinishGame");
  unschedule("delayForFaildGame");
  // The board stays on show through the cross-fade to the next scene; locked, its squares
  // claim and ignore every touch meanwhile.
  lock();
  if (reply) reply->stop();
}

void BoardChessLayer::onExit() {
  Layer::onExit();
  // Covers exits in the middle of a play, where finishGame() has not stopped the timer.
  if (scoreField) scoreField->enableTimer(false);
}

// Rules ----------------------------------------------------------------------------------------

void BoardChessLayer::showBasicRulez() {
  setButtonsEnabled(false);
  rulesPopup = RulesPopup::open(boardSprite, [this](scene::Ref* s) { okBtnRulezCallback(s); });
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
  // At most one rule is granted per call. Its text and coins are kept in members because showing
  // can come much later: storeSolve() calls this during the move, while finishGame() opens the
  // pop-up after the delay.
  const AchievementRule* rule = grantNextAchievement(AchievementFacts::collect(*currentPuzzle));
  if (!rule) return false;
  achievementText = LanguageManager::Translate(rule->textKey);
  achievementCoins = rule->coins;
  return true;
}

void BoardChessLayer::showAchievement() {
  setButtonsEnabled(false);
  achievementPopup = AchievementPopup::open(boardSprite, skin, achievementText, achievementCoins,
                                            [this](scene::Ref* s) { okBtnCallback(s); });
}

void BoardChessLayer::okBtnCallback(scene::Ref*) {
  ui::playClick();
  setButtonsEnabled(true);
  removePopup(achievementPopup);
  // The pop-up can open on entry or after the end. In puzzle mode the condition equals !playing ||
  // blackInCheck: with playing true and no check the board simply resumes, and after finishGame(),
  // where playing is false, the success pop-up follows.
  const bool showSuccess = currentPuzzle->isArcade() ? !playing : !(playing && !blackInCheck);
  if (showSuccess) showSuccesslayer();
}

}  // namespace tarnwick
