// PuzzleModeTest.cpp: puzzle-mode plays: moves stand, the engine answers off the line, failure
// and retry, a mate other than the composed one, a stalemate.
#include "play/BlackReply.h"
#include "play/ScoreAndPuzzleField.h"
#include "play/StarField.h"
#include "tests/play/PlayHarness.h"
#include "tests/play/PositionSearch.h"

namespace tarnwick::testing {
namespace {

// Plays whole puzzle-mode games through the harness: a day is started, White's moves are made on
// the board, and advance runs the clock past the animation, Black's reply and any pop-up. Results
// are read from two places, the Puzzle record for stars, score and solved state, and the board
// layer for lock, turn and pop-ups. The record stays in use across a retry while the layer is
// replaced, so layer() has to be asked again afterwards. Forced variations and edited entries must
// be set up before start.
class PuzzleModePlay : public PlayHarness {};

TEST_F(PuzzleModePlay, WrongKeyIsAnsweredByTheEngineThenFailsAndRetryStartsAfresh) {
  start(2, keys::kModePuzzle);
  BoardChessLayer* board = layer();
  Puzzle* p = board->getCurrentPuzzle();
  const std::string initial = board->generateFEN();
  EXPECT_EQ(p->getScore(), 1800) << "no clock in puzzle mode";
  EXPECT_EQ(board->getScoreField()->getScoreLabel()->getString(), "");

  const auto [from, to] = someWrongMove(p->getFirstGoodMove(), Kind::Quiet);
  ASSERT_GE(from, 0);
  // Engine searches are judged by how much this list grows, so the size before the move is the
  // baseline; entries from earlier plays do not disturb the check.
  const std::size_t searches = BlackReply::engineTimesMs().size();
  playMove(from, to);
  EXPECT_FALSE(p->isFirstMoveCorrect());
  EXPECT_EQ(layer()->getFieldFromSquare(to)->getPawn() != nullptr, true) << "the move stands";
  EXPECT_TRUE(board->isLocked());
  advance(0.3f);  // 0.7 s after the move: Black is still waiting
  EXPECT_EQ(BlackReply::engineTimesMs().size(), searches);
  const std::string beforeReply = board->generateFEN();
  // This brings the clock to about 1.5 s after White's move, by when the search has run, the reply
  // stands and the board is unlocked.
  advance(0.8f);
  EXPECT_EQ(BlackReply::engineTimesMs().size(), searches + 1) << "the engine answered";
  EXPECT_NE(board->generateFEN(), beforeReply);
  EXPECT_TRUE(board->isWhiteTurn());
  EXPECT_FALSE(board->isLocked());

  // After a wrong first move nothing is right: the key made second earns nothing, and the
  // attempt fails either way.
  const int keyFrom = originFor(p->getFirstGoodMove());
  // The wrong move and Black's answer may have left the key without an origin; a negative result
  // then sends the test to some other wrong move, so White still makes a second one.
  if (keyFrom >= 0) {
    const int coins = keys::CoinsAtStart.get();
    playMove(keyFrom, moveDestination(p->getFirstGoodMove()));
    EXPECT_FALSE(p->isFirstMoveCorrect()) << "the key is rewarded only as the first move";
    EXPECT_EQ(p->getStars(), 0);
    EXPECT_EQ(p->getScore(), 1800);
    EXPECT_EQ(keys::CoinsAtStart.get(), coins);
  } else {
    const auto [f2, t2] = someWrongMove(p->getFirstGoodMove());
    ASSERT_GE(f2, 0);
    playMove(f2, t2);
  }
  EXPECT_EQ(board->getBoardWhiteCount(), 2);
  advance(1.2f);  // Black's following reply
  EXPECT_EQ(board->getFailedPopup(), nullptr) << "the failure pop-up waits a second";
  advance(1.0f);
  ASSERT_NE(board->getFailedPopup(), nullptr);
  EXPECT_TRUE(board->isLocked());

  // From here the old layer serves just as an address to compare with; position and move count
  // come from the new one, while p is the same record, reset by the retry.
  tapButton("STRING_RETRY");
  advance(0.5f);
  ASSERT_NE(layer(), nullptr);
  EXPECT_NE(layer(), board);
  EXPECT_EQ(layer()->generateFEN(), initial);
  EXPECT_EQ(p->getScore(), 1800);
  EXPECT_FALSE(p->isFirstMoveCorrect());
  EXPECT_EQ(p->getBoardWhiteCount(), 0);
  EXPECT_EQ(layer()->getBoardWhiteCount(), 0);
}

TEST_F(PuzzleModePlay, KeyAndAnswerSolveAndTheStarShowsOneMoveLate) {
  start(2, keys::kModePuzzle);
  BoardChessLayer* board = layer();
  Puzzle* p = board->getCurrentPuzzle();
  playWord(p->getFirstGoodMove());
  EXPECT_EQ(p->getStars(), 1);
  EXPECT_FALSE(board->getStarField()->isStarFull(0)) << "whiteMove ran before the star was added";
  advance(1.2f);
  // The reply must be on the board first, since touches are ignored while Black is to move; the
  // pair then gives the composed answer to that very reply.
  playWord(board->getBlackPair()->getWhite());
  EXPECT_EQ(p->getStars(), 2);
  EXPECT_TRUE(board->getStarField()->isStarFull(0));
  advance(0.7f);
  EXPECT_TRUE(p->isSolved());
  EXPECT_TRUE(board->getBlackPair()->isSolved());
}

// The star waits, but the key gets a sign at once: its square glows, then the glow goes. A
// wrong key gets none.
TEST_F(PuzzleModePlay, ARightKeyGlowsOnItsSquare) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right);
    // The fixture is rebuilt by hand so that the second round starts from a fresh game; tearing
    // down first keeps the calls paired with those of the test framework.
    TearDown();
    SetUp();
    start(2, keys::kModePuzzle);
    BoardChessLayer* board = layer();
    const MoveWord key = board->getCurrentPuzzle()->getFirstGoodMove();
    if (right) {
      playWord(key);
    } else {
      auto [from, to] = someWrongMove(key, Kind::Quiet);
      ASSERT_GE(from, 0);
      tapSquare(from);
      tapSquare(to);
      advance(0.4f);
    }
    advance(0.2f);
    const scene::Node* glow = board->getGameboard()->getChildByName("keySign");
    if (!right) {
      EXPECT_EQ(glow, nullptr);
      continue;
    }
    ASSERT_NE(glow, nullptr);
    EXPECT_GT(glow->getOpacity(), 100);
    // Both boxes are taken in world coordinates, so their middles compare even if glow and square
    // have different parents.
    const scene::Rect square =
        board->getFieldFromSquare(moveDestination(key))->getBoundingBoxInWorld();
    EXPECT_EQ(glow->getBoundingBoxInWorld().getMidX(), square.getMidX());
    advance(1.5f);
    EXPECT_EQ(board->getGameboard()->getChildByName("keySign"), nullptr) << "gone after a second";
  }
}

TEST_F(PuzzleModePlay, AMateOtherThanTheComposedOneFinishesAsSolved) {
  // The catalogue's problems have one mate per variation, so the fixture gives variation 1 of
  // day 2 a composed answer that cannot be played: the real mate is then "another" mate.
  editEntry(2, [](std::vector<std::string>& f) { f[3] = f[1]; });
  Puzzle* original = nullptr;
  {
    // This separate record still holds the composed mate, while the one in play carries the edited
    // answer; its first pair, index 0, matches forced variation 1.
    Puzzle reference;
    ASSERT_TRUE(reference.initWithDay(2));
    forceVariation(2, 1);
    start(2, keys::kModePuzzle);
    original = layer()->getCurrentPuzzle();
    playWord(original->getFirstGoodMove());
    advance(1.2f);
    const std::size_t searches = BlackReply::engineTimesMs().size();
    playWord(reference.getMovesHistory()[0]->getWhite());
    EXPECT_FALSE(original->isSecondMoveCorrect());
    advance(1.0f);
    EXPECT_EQ(BlackReply::engineTimesMs().size(), searches + 1)
        << "the engine was asked and found no move";
  }
  BoardChessLayer* board = layer();
  EXPECT_TRUE(board->isBlackInCheck());
  advance(0.7f);
  EXPECT_TRUE(original->isSolved());
  EXPECT_GE(original->getStars(), 2);
  EXPECT_EQ(board->getFailedPopup(), nullptr);
  EXPECT_TRUE(board->getAchievementPopup() != nullptr || board->getSuccessPopup() != nullptr);
}

TEST_F(PuzzleModePlay, AStalemateFails) {
  // The squares found hold just for the position after one particular reply, so that variation,
  // counted from 1, is forced before the game starts.
  const std::optional<Found> found = findAfterReply(BlackState::Stalemated);
  ASSERT_TRUE(found) << "no stalemate after a composed reply in this catalogue";
  forceVariation(found->day, found->variation);
  start(found->day, keys::kModePuzzle);
  BoardChessLayer* board = layer();
  Puzzle* p = board->getCurrentPuzzle();
  playWord(p->getFirstGoodMove());
  advance(1.2f);
  playMove(found->from, found->to);
  advance(3.0f);
  EXPECT_FALSE(p->isSolved());
  EXPECT_NE(board->getFailedPopup(), nullptr);
}

}  // namespace
}  // namespace tarnwick::testing
