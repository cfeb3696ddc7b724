// ArcadePlayTest.cpp: arcade plays: the key and the answer, wrong moves with their take-back and
// penalties, the red "X", stars, score and coins.
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "tests/play/PlayHarness.h"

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
  EXPECT_EQ(keys::CoinsAtStart.get(), 120);

  advance(0.7f);
  EXPECT_TRUE(p->isSolved());
  // The first solve of all grants "Achieve_FLS" first; the success pop-up follows its OK.
  ASSERT_NE(board->getAchievementPopup(), nullptr);
  EXPECT_TRUE(keys::AchieveFLS.get());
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

}  // namespace
}  // namespace tarnwick::testing
