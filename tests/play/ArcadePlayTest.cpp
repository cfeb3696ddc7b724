// ArcadePlayTest.cpp: arcade plays: the key and the answer, wrong moves with their take-back and
// penalties, the red "X", stars, score and coins.
#include <algorithm>

#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "puzzle/ExceptionTables.h"
#include "tests/play/PlayHarness.h"
#include "widgets/Style.h"

namespace tarnwick::testing {
namespace {

class ArcadePlay : public PlayHarness {};

TEST_F(ArcadePlay, KeyThenAnswerSolvesWithStarsScoreCoinsAndTheSuccessWheel) {
  start(2);
  BoardChessLayer* board = layer();
  Puzzle* p = board->getCurrentPuzzle();
  EXPECT_EQ(p->getScore(), 1799) << "entering costs the first second at once";
  EXPECT_EQ(keys::CoinsAtStart.get(), 100);

  const int before = p->getScore();
  playWord(p->getFirstGoodMove());
  EXPECT_TRUE(p->isFirstMoveCorrect());
  EXPECT_EQ(p->getStars(), 1);
  // The move itself takes under a second of play, so the clock took at most one point meanwhile.
  EXPECT_NEAR(p->getScore(), before + 500 - 0.5, 0.5);
  EXPECT_EQ(keys::CoinsAtStart.get(), 110);
  EXPECT_TRUE(board->isLocked()) << "Black is thinking";
  EXPECT_TRUE(board->getStarField()->isStarFull(0)) << "arcade shows the star at once";

  advance(1.2f);  // 0.8 s wait and Black's 0.3 s move
  EXPECT_FALSE(board->isLocked());
  EXPECT_TRUE(board->isWhiteTurn());

  const int beforeAnswer = p->getScore();
  playWord(board->getBlackPair()->getWhite());
  EXPECT_TRUE(p->isSecondMoveCorrect());
  EXPECT_EQ(p->getStars(), 2);
  EXPECT_NEAR(p->getScore(), beforeAnswer + 100 - 0.5, 0.5);
  // The mating move stores the whole solve at once: the solved state, the second star's coins
  // and the first solve's achievement "Achieve_FLS" with its coins; the finish delay only shows.
  EXPECT_TRUE(p->isSolved());
  EXPECT_TRUE(keys::AchieveFLS.get());
  EXPECT_EQ(keys::CoinsAtStart.get(), 130);
  EXPECT_EQ(board->getAchievementPopup(), nullptr);

  advance(0.7f);
  EXPECT_TRUE(p->isSolved());
  // The achievement shows first; the success pop-up follows its OK.
  ASSERT_NE(board->getAchievementPopup(), nullptr);
  EXPECT_EQ(keys::CoinsAtStart.get(), 130);
  tapButton("STRING_OK_BTN_LABEL");
  ASSERT_NE(board->getSuccessPopup(), nullptr);
  scene::Node* wheel = board->getSuccessPopup()->getChildByName("wheel");
  ASSERT_NE(wheel, nullptr);
  auto* count = dynamic_cast<scene::Label*>(wheel->getChildByName("count"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->getString(), "1/" + std::to_string(p->getMovesHistory().size()));
  EXPECT_EQ(p->getStars(), 2) << "other variations are still open";
}

// With sound on, each event of a play asks for its own sound; with sound off, none does.
TEST_F(ArcadePlay, MovesCapturesWrongMovesAndTheSolutionHaveTheirSounds) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    TearDown();
    SetUp();
    std::vector<std::string> heard;
    ui::setSoundListenerForTesting([&heard](const std::string& name) { heard.push_back(name); });
    keys::Sound.set(sound);
    start(2);
    BoardChessLayer* board = layer();
    Puzzle* p = board->getCurrentPuzzle();
    auto [from, to] = someWrongMove(p->getFirstGoodMove(), Kind::Capture);
    ASSERT_GE(from, 0);
    tapSquare(from);
    tapSquare(to);
    advance(1.2f);  // marked and taken back
    const std::size_t wrongAt = heard.size();
    playWord(p->getFirstGoodMove());
    advance(1.2f);  // Black's reply
    playWord(board->getBlackPair()->getWhite());
    advance(0.7f);
    if (board->getAchievementPopup()) tapButton("STRING_OK_BTN_LABEL");
    advance(0.5f);
    ASSERT_NE(board->getSuccessPopup(), nullptr);
    ui::setSoundListenerForTesting(nullptr);
    if (!sound) {
      EXPECT_TRUE(heard.empty());
      continue;
    }
    ASSERT_GE(wrongAt, 1u);
    EXPECT_EQ(heard[0], ui::kWrongSound) << "the wrong capture is heard as wrong, not as a capture";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(ui::kSuccessSound)), 1);
    const auto moves = std::count(heard.begin() + static_cast<std::ptrdiff_t>(wrongAt), heard.end(),
                                  std::string(ui::kMoveSound)) +
                       std::count(heard.begin() + static_cast<std::ptrdiff_t>(wrongAt), heard.end(),
                                  std::string(ui::kCaptureSound));
    EXPECT_GE(moves, 3) << "key, Black's reply and the mate";
  }
}

TEST_F(ArcadePlay, WrongKeysAreMarkedTakenBackAndCostGrowingPenalties) {
  start(2);
  BoardChessLayer* board = layer();
  Puzzle* p = board->getCurrentPuzzle();
  const std::string initial = board->generateFEN();
  const std::string moveZero = LanguageManager::Translate("STRING_MOVE") + " 0";

  // A wrong capture first, so the take-back has a piece to give back.
  auto [from, to] = someWrongMove(p->getFirstGoodMove(), Kind::Capture);
  ASSERT_GE(from, 0) << "day 2 offers White a capture";
  PawnInBoard* victim = board->getFieldFromSquare(to)->getPawn();
  ASSERT_NE(victim, nullptr);
  const int scoreBefore = p->getScore();
  tapSquare(from);
  tapSquare(to);
  advance(0.15f);
  ASSERT_NE(board->getWrongMark(), nullptr);
  EXPECT_EQ(board->getWrongMark()->getString(), "X");
  EXPECT_FLOAT_EQ(board->getWrongMark()->getScale(), 1.0f) << "drawn at its own size";
  EXPECT_FLOAT_EQ(board->getWrongMark()->getFontSize(), 250.0f) << "five times the 50-pt X";
  EXPECT_EQ(board->getWrongMark()->getColor(), scene::Color3B(255, 0, 0));
  EXPECT_EQ(victim->getPawnSprite()->getOpacity(), 100) << "the captured piece is held, dimmed";
  EXPECT_EQ(board->getHeldPiece(), victim);
  advance(0.2f);  // the move has arrived: the take-back runs
  EXPECT_TRUE(board->isTakingBack());
  advance(0.35f);
  EXPECT_FALSE(board->isTakingBack());
  EXPECT_EQ(board->generateFEN(), initial) << "both pieces are back";
  EXPECT_EQ(board->getFieldFromSquare(to)->getPawn(), victim);
  EXPECT_EQ(victim->getPawnSprite()->getOpacity(), 255);
  EXPECT_EQ(board->getScoreField()->getMoveLabel()->getString(), moveZero);
  EXPECT_EQ(board->getBoardWhiteCount(), 0);
  EXPECT_NEAR(scoreBefore - p->getScore(), 100.5, 0.5);
  advance(0.6f);
  EXPECT_FLOAT_EQ(board->getWrongMark()->getScale(), 0.0f) << "the X shrinks away";

  // Two quiet wrong moves: 150, then 200.
  for (int penalty : {150, 200}) {
    auto [f, t] = someWrongMove(p->getFirstGoodMove(), Kind::Quiet);
    ASSERT_GE(f, 0);
    const int before = p->getScore();
    playMove(f, t);
    advance(0.5f);
    EXPECT_NEAR(before - p->getScore(), penalty + 0.5, 0.5) << "penalty " << penalty;
    EXPECT_EQ(board->generateFEN(), initial);
  }
  EXPECT_FALSE(p->isFirstMoveCorrect());
  EXPECT_EQ(p->getStars(), 0);
  EXPECT_FALSE(board->isLocked()) << "the player moves again";
}

TEST_F(ArcadePlay, AWrongAnswerIsMarkedSmallerAndTheCounterReturnsToOne) {
  start(2);
  BoardChessLayer* board = layer();
  Puzzle* p = board->getCurrentPuzzle();
  playWord(p->getFirstGoodMove());
  advance(1.2f);
  const std::string afterReply = board->generateFEN();
  const auto [from, to] = someWrongMove(board->getBlackPair()->getWhite(), Kind::Quiet);
  ASSERT_GE(from, 0);
  tapSquare(from);
  tapSquare(to);
  advance(0.15f);
  ASSERT_NE(board->getWrongMark(), nullptr);
  EXPECT_FLOAT_EQ(board->getWrongMark()->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(board->getWrongMark()->getFontSize(), 150.0f);
  EXPECT_EQ(board->getBoardWhiteCount(), 2);
  advance(0.8f);
  EXPECT_EQ(board->getBoardWhiteCount(), 1);
  EXPECT_EQ(board->getScoreField()->getMoveLabel()->getString(),
            LanguageManager::Translate("STRING_MOVE") + " 1");
  EXPECT_EQ(board->generateFEN(), afterReply);
  EXPECT_TRUE(p->isFirstMoveCorrect());
  EXPECT_FALSE(p->isSecondMoveCorrect());
  // The stored first move is still the key, not the taken-back answer.
  const MoveWord first = p->getFirstMove();
  EXPECT_EQ(moveDestination(first), moveDestination(p->getFirstGoodMove()));
  EXPECT_EQ(movePieceType(first), movePieceType(p->getFirstGoodMove()));
  // And the right answer still solves.
  playWord(board->getBlackPair()->getWhite());
  EXPECT_TRUE(p->isSecondMoveCorrect());
}

TEST_F(ArcadePlay, TheKeyByTheWrongOfTwoPiecesIsTakenBack) {
  // Day 48: the key square is reachable by two rooks; the one from e8 is the wrong one.
  ASSERT_TRUE(isKeyMoveRejected(48, kRook, sq("e8")));
  start(48);
  BoardChessLayer* board = layer();
  Puzzle* p = board->getCurrentPuzzle();
  const std::string initial = board->generateFEN();
  ASSERT_EQ(board->getFieldFromSquare(sq("e8"))->getPawn()->getType(), kRook);
  playMove(sq("e8"), moveDestination(p->getFirstGoodMove()));
  advance(0.5f);
  EXPECT_FALSE(p->isFirstMoveCorrect());
  EXPECT_EQ(board->generateFEN(), initial);
  const int other = originForOther(p->getFirstGoodMove(), sq("e8"));
  ASSERT_GE(other, 0);
  playMove(other, moveDestination(p->getFirstGoodMove()));
  EXPECT_TRUE(p->isFirstMoveCorrect());
}

TEST_F(ArcadePlay, TheScoreClockTicksOncePerSecondAndStopsAtZero) {
  start(3);
  Puzzle* p = layer()->getCurrentPuzzle();
  EXPECT_EQ(layer()->getScoreField()->getScoreLabel()->getString(), "1799");
  advance(60.0f);
  EXPECT_EQ(p->getScore(), 1739);
  EXPECT_EQ(layer()->getScoreField()->getScoreLabel()->getString(), "1739");
  EXPECT_EQ(layer()->getScoreField()->getNumberLabel()->getString(), "003");
}

TEST_F(ArcadePlay, ClockAtZeroStaysStopped) {
  Puzzle* p = puzzle(4);
  p->setOpened();
  p->setScore(0);
  start(4);
  EXPECT_EQ(layer()->getCurrentPuzzle()->getScore(), 0);
  EXPECT_FALSE(layer()->getScoreField()->isTimerEnabled());
  advance(3.0f);
  EXPECT_EQ(p->getScore(), 0);
}

// Back within the finish delay, then the same day again: the solve was stored with the mating
// move, so it is kept, and a second play of it pays nothing a second time.
TEST_F(ArcadePlay, BackInTheFinishDelayThenAReplayPaysOnce) {
  start(1);
  Puzzle* p = layer()->getCurrentPuzzle();
  playWord(p->getFirstGoodMove());
  advance(1.2f);
  playWord(layer()->getBlackPair()->getWhite());
  ASSERT_TRUE(p->isSolved());
  const int paid = keys::CoinsAtStart.get();
  EXPECT_GT(paid, 100);
  layer()->keyBackClicked();  // inside the 0.5 s delay, before any pop-up
  advance(1.0f);

  start(1);
  p = layer()->getCurrentPuzzle();
  EXPECT_TRUE(p->isSolved());
  playWord(p->getFirstGoodMove());
  advance(1.2f);
  if (layer()->getBlackPair() != nullptr) playWord(layer()->getBlackPair()->getWhite());
  advance(1.0f);
  EXPECT_EQ(keys::CoinsAtStart.get(), paid);
  EXPECT_TRUE(p->isSolved());
}

}  // namespace
}  // namespace tarnwick::testing
