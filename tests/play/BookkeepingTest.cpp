// BookkeepingTest.cpp: scripted plays of what an attempt earns and keeps: the best score stays
// through replays, the star bar shows the stars of a finished puzzle, a retry or undo plays the
// same defence again.
#include "platform/SettingsStore.h"
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "tests/play/PlayHarness.h"

namespace tarnwick::testing {
namespace {

class Bookkeeping : public PlayHarness {
 protected:
  void pressNode(scene::Node* node) {
    const scene::Rect box = node->getBoundingBoxInWorld();
    tap(scene::Vec2(box.getMidX(), box.getMidY()));
  }
  // Plays the key unless the layer replayed it on entering (a puzzle whose key was played),
  // then waits for Black's reply.
  void playKeyAndWaitForTheReply() {
    advance(0.5f);
    if (layer()->getBoardWhiteCount() == 0)
      playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
    advance(1.2f);
  }
  // Key, reply, answer (a promotion to a queen), then
  // past any achievement to the success pop-up.
  void solve() {
    playKeyAndWaitForTheReply();
    playWord(layer()->getBlackPair()->getWhite());
    if (layer()->getPromotionPopup()) tapButton("STRING_QUEEN");
    advance(0.7f);
    if (layer()->getAchievementPopup()) tapButton("STRING_OK_BTN_LABEL");
    ASSERT_NE(layer()->getSuccessPopup(), nullptr);
  }
  void wrongMoves(int n) {
    for (int i = 0; i < n; ++i) {
      auto [f, t] = someWrongMove(layer()->getCurrentPuzzle()->getFirstGoodMove(), Kind::Quiet);
      ASSERT_GE(f, 0);
      playMove(f, t);
      advance(0.6f);
    }
  }
};

// Arcade day 2 solved once; then replayed in a way that ends lower. The stored score, which the
// highscores show, stays the first one.
TEST_F(Bookkeeping, AReplaySolvedForLessKeepsTheBestScore) {
  const struct {
    const char* name;
    bool undoAfterTheKey;  // else: reopened, with three wrong moves on the way
  } cases[] = {{"undo restarts the replay at 1800", true}, {"penalties in the replay", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    puzzle(2)->reset();
    puzzle(2)->setOpened();
    forceVariation(2, 1);
    start(2);
    ASSERT_NO_FATAL_FAILURE(solve());
    Puzzle* p = layer()->getCurrentPuzzle();
    const int best = p->storedScore();
    ASSERT_GT(best, 2000) << "key and answer at once";

    p->setCurrentSecondMove();  // as the puzzle list does before replaying a solved puzzle
    start(2);
    if (c.undoAfterTheKey) {
      playKeyAndWaitForTheReply();
      pressNode(layer()->getStarField()->getUndoButton());
      frames(2);
      advance(1.5f);
    } else {
      ASSERT_NO_FATAL_FAILURE(wrongMoves(3));
    }
    advance(5.0f);
    ASSERT_NO_FATAL_FAILURE(solve());
    EXPECT_LT(p->getScore(), best) << "the replay ended lower";
    EXPECT_EQ(p->storedScore(), best);
    EXPECT_EQ(ResourceManager::getInstance()->getPuzzlesSortedByScore().front()->storedScore(),
              best);
  }
}

// Day 11 has a single variation, answered by a promotion to a queen: solving it earns all
// three stars, and the bar shows them.
TEST_F(Bookkeeping, TheStarBarShowsTheStarsOfTheFinishedPuzzle) {
  for (const char* mode : {keys::kModeArcade, keys::kModePuzzle}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(puzzle(11)->getMovesHistory().size(), 1u);
    start(11, mode);
    ASSERT_NO_FATAL_FAILURE(solve());
    Puzzle* p = layer()->getCurrentPuzzle();
    ASSERT_EQ(p->getStars(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(layer()->getStarField()->isStarFull(i)) << "star " << i;
    p->reset();
  }
}

// Day 2 has seven defences; an unsolved puzzle starts on the first or second at random. After
// an undo or a retry the defence that was played is played again.
TEST_F(Bookkeeping, UndoAndRetryKeepTheDefenceInPlay) {
  const struct {
    const char* name;
    const char* mode;
    bool retry;  // else: undo after the key
    int variation;
  } cases[] = {
      {"undo, arcade", keys::kModeArcade, false, 3},
      {"undo, puzzle mode", keys::kModePuzzle, false, 5},
      {"retry after a wrong answer", keys::kModePuzzle, true, 3},
      {"retry, another defence", keys::kModePuzzle, true, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    puzzle(2)->reset();
    puzzle(2)->setOpened();
    forceVariation(2, c.variation);
    start(2, c.mode);
    ASSERT_EQ(layer()->variationNumber(), c.variation);
    BoardChessLayer* before = layer();
    playKeyAndWaitForTheReply();
    if (c.retry) {
      auto [f, t] = someWrongMove(layer()->getBlackPair()->getWhite(), Kind::Quiet);
      ASSERT_GE(f, 0);
      playMove(f, t);
      advance(3.0f);
      ASSERT_NE(layer()->getFailedPopup(), nullptr);
      tapButton("STRING_RETRY");
      advance(0.5f);
    } else {
      pressNode(layer()->getStarField()->getUndoButton());
      frames(2);
    }
    ASSERT_NE(layer(), nullptr);
    ASSERT_NE(layer(), before);
    EXPECT_EQ(layer()->variationNumber(), c.variation);
    advance(1.0f);
  }
}

}  // namespace
}  // namespace tarnwick::testing
