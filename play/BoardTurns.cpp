// BoardTurns.cpp: one play's progression: judging White's moves, Black's replies, stars, the end.
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "play/BlackReply.h"
#include "play/BoardChessLayer.h"
#include "play/FieldInBoard.h"
#include "play/PawnInBoard.h"
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "play/rules/Judge.h"
#include "play/rules/MoveRules.h"
#include "puzzle/ExceptionTables.h"
#include "puzzle/Puzzle.h"
#include "scene/InstantActions.h"
#include "scene/IntervalActions.h"
#include "state/InventorySync.h"
#include "state/ResourceManager.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

// Runs one play as a chain: movePawn() puts a piece on its new square and sets movePending,
// onPawnMoved() settles that move, and blackMove() locks the board and schedules onBlackMove(),
// which sends its own move through movePawn() again. boardWhiteCount is the phase, 0 before
// White's first move and 1 before the second, and whiteTurn tells whose move is being settled.
// Once playing is false, blackMove() schedules the finish instead of a reply. Puzzle mode plays
// wrong moves out and fails at the end, while arcade takes them back at once.
constexpr int kCoinsPerStar = 10;
constexpr const char* kFinishKey = "delayForFinishGame";
constexpr const char* kFailKey = "delayForFaildGame";
constexpr const char* kBlackKey = "onBlackMove";

}  // namespace

void BoardChessLayer::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  // The hook can fire again when a scene pushed over the board is popped; without this flag the
  // stored first move would be played a second time.
  if (entered) return;
  entered = true;
  Puzzle* puzzle = currentPuzzle;
  // A puzzle left after its first move resumes by replaying that move through movePawn(), which
  // ignores missing squares or a missing piece.
  if (puzzle->isDoFirstCorrectMove()) {
    const MoveWord stored = puzzle->getFirstMove();
    if (moveOrigin(stored) != kNoSquare && moveDestination(stored) != kNoSquare) {
      FieldInBoard* from = getFieldFromSquare(moveOrigin(stored));
      FieldInBoard* to = getFieldFromSquare(moveDestination(stored));
      pawnDelay = from ? from->getPawn() : nullptr;
      movePawn(pawnDelay, from, to);
    }
  }
  ResourceManager::getInstance()->setSceneBefore("");
  if (checkTypeOfAchievement()) showAchievement();
  puzzle->setPrevScore(puzzle->getScore());
}

// Counts from 1 so that 0 can mean no pair is in use; a used pair at index 2 gives 3.
int BoardChessLayer::variationNumber() const {
  const std::vector<MovePair*> moves = currentPuzzle->getMovesHistory();
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (moves[i]->isUsed()) return static_cast<int>(i) + 1;
  }
  return 0;
}

// Built anew from the live counters on each call, so the moment of asking matters: verdicts are
// taken before whiteMove() raises boardWhiteCount.
Attempt BoardChessLayer::attempt() const {
  return attemptOf(*currentPuzzle, blackPair, variationNumber(), boardWhiteCount);
}

Verdict BoardChessLayer::judgeMove(int origin, int destination, int type) const {
  return judgeWhiteMove(attempt(), WhiteMove{origin, destination, type});
}

// Needs a non-null lastMovedPiece, which both callers check, and relies on movePawn() having
// recorded the square the piece came from.
Verdict BoardChessLayer::judgeLastMove() const {
  return judgeMove(lastMovedPiece->getPrevSquare(), lastMovedPiece->getSquare(),
                   lastMovedPiece->getType());
}

// Row 0 is White's last row, as row 7 is Black's in onBlackMove(). The test stops holding once
// promote() has changed the piece's type.
bool BoardChessLayer::isPromotion() const {
  return lastMovedPiece && !lastMovedPiece->isBlack() && lastMovedPiece->getType() == kPawn &&
         lastMovedPiece->getB() == 0;
}

void BoardChessLayer::movePawn(PawnInBoard* piece, FieldInBoard* from, FieldInBoard* to) {
  // A refused move leaves movePending as it was. A drop on the piece's own square must stop here,
  // or it would be settled and counted as a move.
  if (!piece || !from || !to || from == to || currentPuzzle->isSecondMoveCorrect()) return;
  movePending = true;
  // The origin serves twice: judgeLastMove() reads it for the verdict, and an arcade take-back
  // uses it as the destination.
  piece->setPrevA(from->getA());
  piece->setPrevB(from->getB());
  lastMovedPiece = piece;
  currentPuzzle->setInProgress();

  PawnInBoard* captured = to->getPawn() != piece ? to->getPawn() : nullptr;
  bool markedWrong = false;
  if (!currentPuzzle->isArcade()) {
    if (captured) deletePawn(captured);
  } else if (!whiteTurn) {
    if (captured) deletePawn(captured);
  } else {
    // The whole verdict, origin rule included: a capture by the wrong one of two pieces is
    // taken back, so its victim must be held, not deleted.
    const Verdict verdict = judgeMove(from->getSquare(), to->getSquare(), piece->getType());
    // The take-back passes through here as well. By then markWrongMove() has raised the count to 1
    // in the first phase or 2 in the second, so neither branch below marks the move again.
    const bool firstPhase = verdict.expected == Expected::Key;
    if (verdict.correct) {
      if (captured) deletePawn(captured);
    } else if (firstPhase && boardWhiteCount == 0) {
      markWrongMove(to, 1, 5.0f);
      markedWrong = true;
    } else if (!firstPhase && boardWhiteCount == 1) {
      markWrongMove(to, 2, 3.0f);
      markedWrong = true;
    }
  }
  // A wrong move has its own sound (markWrongMove); a taken-back capture is no capture.
  if (!markedWrong) ui::playSound(captured != nullptr ? ui::kCaptureSound : ui::kMoveSound);
  if (takingBack) {
    lastMoveMarks.takeBack();
  } else {
    lastMoveMarks.mark(from, to);
  }
  from->setPawn(nullptr);
  to->setPawn(piece);
  piece->setLocation(to);
}

// The victim of a wrong capture is dimmed and taken off its square but stays alive in heldPiece,
// with its square in heldField, until finishTakeBack() restores it. On an empty square both are
// null and nothing is restored.
void BoardChessLayer::markWrongMove(FieldInBoard* to, int count, float scale) {
  heldPiece = to->getPawn();
  heldField = heldPiece ? to : nullptr;
  if (heldPiece) {
    heldPiece->setOpacity(100);
    to->setPawn(nullptr);
  }
  if (wrongMark) wrongMark->removeFromParent();
  boardWhiteCount = count;
  scoreField->setWhiteMoves(boardWhiteCount);
  currentPuzzle->setBoardWhiteCount(boardWhiteCount);
  // Rasterised at the size it is shown at, so it stays sharp: it grows from a fifth to full.
  wrongMark = scene::Label::createWithTTF("X", ui::kBoldFont, 50.0f * scale);
  wrongMark->setColor(scene::Color3B(255, 0, 0));
  wrongMark->setPosition(getBoardWidth() / 2.0f, getBoardHeight() / 2.0f);
  // Both phases start at the same visible size: a scale of 5 gives font 250 shown at a fifth, a
  // scale of 3 gives 150 shown at a third, and each begins at 50.
  wrongMark->setScale(1.0f / scale);
  gameboard->addChild(wrongMark, 100);
  wrongMark->runAction(scene::ScaleTo::create(0.1f, 1.0f));
  ui::playSound(ui::kWrongSound);
}

void BoardChessLayer::onPawnMoved() {
  if (!movePending || currentPuzzle->isSecondMoveCorrect()) return;
  // A move is one action: its counters, its verdict's stars and coins, and a solve it makes are
  // stored together or not at all.
  StoredMove move(*this);
  // Cleared before the verdict, because a wrong arcade move calls movePawn() for the take-back,
  // which sets the flag again for the next call. Clearing it later would wipe that out and the
  // take-back would not be settled.
  movePending = false;
  currentPuzzle->setInProgress();
  currentPuzzle->incrementTotalCount();
  // Black's reply ends here: it is counted but not judged, and the turn passes back to White.
  if (!whiteTurn) {
    whiteTurn = true;
    return;
  }
  if (!currentPuzzle->isArcade()) {
    applyPuzzleModeVerdict();
  } else if (!applyArcadeVerdict()) {
    // False means the move is being taken back or has just been restored; Black does not reply and
    // it stays White's turn.
    return;
  }
  if (isPromotion()) {
    showPromotionlayer();
    return;
  }
  blackMove();
  // blackMove() only schedules the reply, so this is set before Black moves. movePawn() then
  // deletes Black's captures unjudged, and onPawnMoved() takes the branch above.
  whiteTurn = false;
}

void BoardChessLayer::applyPuzzleModeVerdict() {
  if (!lastMovedPiece) return;
  const Verdict verdict = judgeLastMove();
  if (verdict.expected == Expected::Key) {
    // Set for a wrong first move too, since puzzle mode plays on without a hint; only the star and
    // the green sign depend on the verdict.
    currentPuzzle->setDoFirstCorrectMove(true);
    whiteMove();
    if (verdict.correct) {
      firstStarHandling();
      showKeySign(getFieldAt(lastMovedPiece->getA(), lastMovedPiece->getB()));
    }
  } else {
    whiteMove();
    // A promoting answer earns its star once the right piece is chosen: a wrong piece fails
    // the attempt, and a failed attempt pays nothing.
    if (verdict.correct && !isPromotion()) secondStarHandling();
    answerAwaitsPiece = verdict.correct && isPromotion();
  }
}

bool BoardChessLayer::applyArcadeVerdict() {
  // Tested before any judging: the piece's way back would otherwise be judged as another wrong
  // move and start a new take-back.
  if (takingBack) {
    finishTakeBack();
    return false;
  }
  if (!lastMovedPiece) return false;
  const Verdict verdict = judgeLastMove();
  if (!verdict.correct) {
    // Set before movePawn() so that the last-move marks are taken back rather than moved on. The
    // piece travels from its current square to its recorded origin.
    takingBack = true;
    selection.select(nullptr);
    movePawn(lastMovedPiece, getFieldAt(lastMovedPiece->getA(), lastMovedPiece->getB()),
             getFieldAt(lastMovedPiece->getPrevA(), lastMovedPiece->getPrevB()));
    return false;
  }
  if (verdict.expected == Expected::Key) {
    firstStarHandling();
    currentPuzzle->setDoFirstCorrectMove(true);
    currentPuzzle->incrementWhiteCount();
    whiteMove();
  } else {
    // Arcade keeps the promotion question open until the right piece, so the answer pays now.
    secondStarHandling();
    whiteMove();
  }
  return true;
}

void BoardChessLayer::finishTakeBack() {
  // Read before the counters change below, as expectedMove() works from the attempt they feed.
  const bool firstPhase = expectedMove(attempt()) == Expected::Key;
  if (wrongMark) {
    wrongMark->runAction(scene::Sequence::create(scene::DelayTime::create(0.2f),
                                                 scene::ScaleTo::create(0.3f, 0.0f)));
  }
  takingBack = false;
  // whiteMove() adds one, so -1 becomes 0 and 0 becomes 1, the counts that stood before the wrong
  // move.
  boardWhiteCount = firstPhase ? -1 : 0;
  currentPuzzle->wrongMovePenalty();
  // In the second phase the count returns to 1, where whiteMove() would store the piece just put
  // back as the first move; this flag keeps the real one.
  inTakeBack = true;
  whiteMove();
  inTakeBack = false;
  if (heldPiece) {
    heldPiece->setOpacity(255);
    if (heldField) heldField->setPawn(heldPiece);
    heldPiece = nullptr;
    heldField = nullptr;
  }
}

void BoardChessLayer::addCoins(int amount) {
  keys::CoinsAtStart.set(keys::CoinsAtStart.get() + amount);
}

void BoardChessLayer::showKeySign(FieldInBoard* square) {
  if (!square) return;
  // Puzzle mode keeps its stars hidden until the end; the key still gets a sign at once: its
  // square glows green and fades.
  const float side = getSquareSide();
  scene::LayerColor* glow = scene::LayerColor::create(scene::Color4B{40, 200, 60, 0}, side, side);
  if (!glow) return;
  glow->setPosition(square->getPosition());
  glow->setName("keySign");
  gameboard->addChild(glow, 2);
  // The glow starts fully transparent and removes itself after 0.15 + 0.6 + 0.5 = 1.25 seconds, so
  // no member has to track it.
  glow->runAction(
      scene::Sequence::create(scene::FadeTo::create(0.15f, 150), scene::DelayTime::create(0.6f),
                              scene::FadeTo::create(0.5f, 0), scene::RemoveSelf::create()));
}

void BoardChessLayer::firstStarHandling() {
  ResourceManager* resources = ResourceManager::getInstance();
  const int before = resources->getPuzzlesTotalStars();
  currentPuzzle->setFirstMoveCorrect();
  // Comparing the star total before and after shows whether this answer really added a star.
  // Together with the first-star mark it keeps a replayed key from paying coins again.
  if (resources->getPuzzlesTotalStars() > before && !currentPuzzle->isFirstStar()) {
    addCoins(kCoinsPerStar);
    currentPuzzle->setFirstStar(true);
  }
  InventorySync(*ResourceManager::getInstance()).updateStateOnServerIfConnected();
}

void BoardChessLayer::secondStarHandling() {
  ResourceManager* resources = ResourceManager::getInstance();
  const int before = resources->getPuzzlesTotalStars();
  currentPuzzle->setSecondMoveCorrect();
  if (resources->getPuzzlesTotalStars() > before && !currentPuzzle->isWasSolved()) {
    addCoins(kCoinsPerStar);
  }
  // Ends the play before the caller reaches blackMove(), so no reply follows. The solve is stored
  // now, inside the caller's StoredMove, and not after the finish delay.
  playing = false;
  storeSolve();
}

void BoardChessLayer::whiteMove() {
  ++boardWhiteCount;
  if (boardWhiteCount == 1 && lastMovedPiece && !inTakeBack) {
    currentPuzzle->setFirstMove(makeMoveWord(
        lastMovedPiece->getPrevSquare(), lastMovedPiece->getSquare(), lastMovedPiece->getType()));
  }
  // Arcade raises the puzzle's white count in applyArcadeVerdict(), for a right key only. In
  // puzzle mode firstMoveDone flips with each move, so of two moves the first is counted here.
  if (currentPuzzle->isArcade()) {
    firstMoveDone = true;
  } else if (!firstMoveDone) {
    firstMoveDone = true;
    currentPuzzle->incrementWhiteCount();
  } else {
    firstMoveDone = false;
  }
  scoreField->setWhiteMoves(boardWhiteCount);
  currentPuzzle->setBoardWhiteCount(boardWhiteCount);
  scoreField->updateScore();
  starField->setFullStars(currentPuzzle->getStars());
}

void BoardChessLayer::scheduleFinishDelay() {
  // Both delays share delayElapsed, so starting one restarts the time of the other.
  delayElapsed = 0.0f;
  schedule([this](float dt) { delayForFinishGame(dt); }, kDelayTick, kFinishKey);
}

void BoardChessLayer::scheduleFailDelay() {
  delayElapsed = 0.0f;
  schedule([this](float dt) { delayForFaildGame(dt); }, kDelayTick, kFailKey);
}

void BoardChessLayer::blackMove() {
  lock();
  starField->setUndoEnabled(boardWhiteCount == 1);
  if (!playing) {
    scheduleFinishDelay();
    return;
  }
  const bool whiteInCheck = isSideInCheck(merlon::White);
  const bool blackCheck = isSideInCheck(merlon::Black);
  // Puzzle mode records here whether White's second move gave check while White's own king is not
  // in check; onBlackMove() uses this to tell a failed attempt from one that may still succeed.
  if (!currentPuzzle->isArcade() && boardWhiteCount == 2)
    blackInCheck = blackCheck && !whiteInCheck;
  reply->load(plainBoard());
  scheduleOnce([this](float) { onBlackMove(); }, kBlackReplyDelay, kBlackKey);
}

void BoardChessLayer::onBlackMove() {
  // Arcade and the composed line get the composed answer; a play off the line, the engine's.
  const bool composed = currentPuzzle->isArcade() ||
                        (boardWhiteCount == 1 && currentPuzzle->isFirstMoveCorrect()) ||
                        (boardWhiteCount == 2 && currentPuzzle->isSecondMoveCorrect());
  const MoveWord composedReply = blackPair->getBlack();
  const BlackReply::Squares squares = reply->choose(composed ? &composedReply : nullptr);
  FieldInBoard* from = getFieldFromSquare(squares.origin);
  FieldInBoard* to = getFieldFromSquare(squares.destination);
  // Without both squares there is no reply to play, and whether Black is in check decides how the
  // play ends.
  if (!from || !to) {
    handleNoBlackMove();
    return;
  }
  PawnInBoard* piece = from->getPawn();
  if (!piece) {
    unlock();
    return;
  }
  // The square is emptied before movePawn(), which then sees no capture and does not delete the
  // victim a second time. A captured king ends the play.
  if (PawnInBoard* victim = to->getPawn(); victim && victim != piece) {
    if (victim->getType() == kKing) playing = false;
    to->setPawn(nullptr);
    deletePawn(victim);
  }
  movePawn(piece, from, to);
  if (blackInCheck) {
    playing = false;
  } else if (piece->isBlack() && piece->getType() == kPawn && to->getB() == 7) {
    piece->setPicture(skin + "_black_queen.png");
    piece->setType(kQueen);
  }
  const bool puzzleMode = !currentPuzzle->isArcade();
  // The second move gave no check that counts, so the attempt fails, but only after Black's reply
  // has been shown.
  if (puzzleMode && !blackInCheck && boardWhiteCount == 2) {
    unlock();
    scheduleFailDelay();
    return;
  }
  // Here the second move did give check, but the reply has ended it, for instance by a king step,
  // so the attempt fails too. If the check still stands, the code below schedules the finish.
  if (puzzleMode && !isSideInCheck(merlon::Black) && boardWhiteCount == 2) {
    scheduleFailDelay();
    return;
  }
  reply->setBlackToMove();
  if (currentPuzzle->getWhiteCount() == 2 || !playing) {
    scheduleFinishDelay();
  } else {
    unlock();
  }
}

// Separates mate from stalemate: Black in check with White's king not in check ends the play as a
// success, anything else goes to the fail delay. In arcade that delay opens no pop-up, so the
// unlocked board is simply played on.
void BoardChessLayer::handleNoBlackMove() {
  const bool whiteInCheck = isSideInCheck(merlon::White);
  const bool blackCheck = isSideInCheck(merlon::Black);
  blackInCheck = blackCheck && !whiteInCheck;
  if (blackInCheck) {
    playing = false;
    scheduleFinishDelay();
  } else {
    unlock();
    scheduleFailDelay();
  }
}

void BoardChessLayer::delayForFinishGame(float dt) {
  delayElapsed += dt;
  // The small margin absorbs float rounding, since summed ticks can end a hair under the target
  // and would cost one more tick.
  if (delayElapsed + 1e-4f < kFinishDelay) return;
  unschedule(kFinishKey);
  // onBlackMove() also schedules this delay when the white count is 2, even with the play still
  // running; the board is then handed back.
  if (playing) {
    unlock();
  } else {
    finishGame();
  }
}

void BoardChessLayer::delayForFaildGame(float dt) {
  delayElapsed += dt;
  if (delayElapsed + 1e-4f < kFailDelay) return;
  unschedule(kFailKey);
  if (!currentPuzzle->isArcade()) showFailedlayer();
}

void BoardChessLayer::finishGame() {
  playing = false;
  // Does nothing if secondStarHandling() has stored the solve already; it matters for plays that
  // end without the composed answer.
  storeSolve();
  scoreField->enableTimer(false);
  starField->setFullStars(currentPuzzle->getStars());
  // The achievement goes first; its OK button then opens the success pop-up, because playing is
  // false by now.
  if (achievementEarned) {
    achievementEarned = false;
    showAchievement();
  } else {
    showSuccesslayer();
  }
}

BoardChessLayer::StoredMove::~StoredMove() {
  // While an exception unwinds, the first test short-circuits and commit() is not called. If the
  // commit itself fails, solveStored is cleared so that the solve can be stored again, and the
  // puzzle is reloaded so that it does not keep counters and stars that were not saved.
  if (std::uncaught_exceptions() > exceptions_ || transaction_.commit()) return;
  layer_.solveStored = false;
  if (layer_.currentPuzzle) layer_.currentPuzzle->loadData();
}

void BoardChessLayer::storeSolve() {
  if (solveStored) return;
  solveStored = true;
  platform::SettingsTransaction solve;
  blackPair->setSolved();
  currentPuzzle->setScore(currentPuzzle->getScore());
  currentPuzzle->setSolved();
  bool allSolved = true;
  // Runs after blackPair->setSolved(), so the line just played counts. Tilde pairs are not
  // required: with three pairs, one of them tilde and one solved earlier, solving the third
  // completes the puzzle.
  for (MovePair* pair : currentPuzzle->getMovesHistory()) {
    if (!pair->isSolved() && !pair->isTilde()) allSolved = false;
  }
  if (allSolved) {
    ResourceManager* resources = ResourceManager::getInstance();
    const int before = resources->getPuzzlesTotalStars();
    // Read before allMovesSolved(), like the star total, so that the coins for completing the
    // puzzle are paid on the first completion and not on later ones.
    const bool wasFully = currentPuzzle->isWasFullySolved();
    currentPuzzle->allMovesSolved();
    if (resources->getPuzzlesTotalStars() > before && !wasFully) addCoins(kCoinsPerStar);
  } else {
    currentPuzzle->setStars(2);
  }
  // Comes last so that the facts collected include the stars and solved marks set above;
  // finishGame() shows the result.
  achievementEarned = checkTypeOfAchievement();
}

}  // namespace tarnwick
