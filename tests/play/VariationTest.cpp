// VariationTest.cpp: Black's side of a variation: a composed reply placed by findStartMove, a
// tilde pair answered by the engine, a Black pawn promoting; White's promotion choice.
#include "play/BlackReply.h"
#include "puzzle/ExceptionTables.h"
#include "tests/play/PlayHarness.h"

namespace tarnwick::testing {
namespace {

// Plays puzzles through the board layer that PlayHarness provides and checks what follows White's
// moves. Each test forces the variation before start, plays the key with playWord, then calls
// advance so that Black's reply has time to arrive. The promotion tests share that path through
// reachPromotion, which goes on to White's second move and stops at the open question.
class VariationPlay : public PlayHarness {};

TEST_F(VariationPlay, AComposedReplyMovesThePieceFindStartMoveChooses) {
  forceVariation(2, 1);
  start(2);
  BoardChessLayer* board = layer();
  Puzzle* p = board->getCurrentPuzzle();
  playWord(p->getFirstGoodMove());
  const MoveWord reply = board->getBlackPair()->getBlack();
  // With no origin in the word, only the destination and piece type are known, so the layer has to
  // search for the piece that moves.
  ASSERT_EQ(moveOrigin(reply), kNoSquare) << "the line gives no origin";
  // The expected origin, computed on the position the reply is played from.
  merlon::Board engine;
  ASSERT_TRUE(loadEngineBoard(board->plainBoard(), merlon::Black, engine));
  const int origin = findStartMove(engine, moveDestination(reply), movePieceType(reply), false);
  ASSERT_NE(origin, kNoSquare);
  // Taken before time advances, so the later comparison shows that this same object arrived, not
  // just a piece of the same type.
  PawnInBoard* mover = board->getFieldFromSquare(origin)->getPawn();
  // The test compares the growth of this list, not its size, so entries left by earlier searches
  // do not matter.
  const std::size_t searches = BlackReply::engineTimesMs().size();
  advance(1.2f);
  EXPECT_EQ(BlackReply::engineTimesMs().size(), searches) << "no engine call for a composed reply";
  EXPECT_EQ(board->getFieldFromSquare(origin)->getPawn(), nullptr);
  EXPECT_EQ(board->getFieldFromSquare(moveDestination(reply))->getPawn(), mover);
  EXPECT_TRUE(mover->isBlack());
}

TEST_F(VariationPlay, ATildePairTakesBlacksReplyFromTheEngine) {
  // The edit must come before start, so that the puzzle is loaded with the tilde already in place
  // of the composed reply.
  editEntry(2, [](std::vector<std::string>& f) { f[2] = "~"; });
  forceVariation(2, 1);
  start(2);
  BoardChessLayer* board = layer();
  ASSERT_TRUE(board->getBlackPair()->isTilde());
  const std::string before = board->generateFEN();
  playWord(board->getCurrentPuzzle()->getFirstGoodMove());
  const std::string afterKey = board->generateFEN();
  // Proves that the key changed the position, so the later difference from afterKey can only come
  // from Black's move.
  ASSERT_NE(afterKey, before);
  const std::size_t searches = BlackReply::engineTimesMs().size();
  advance(1.2f);
  EXPECT_EQ(BlackReply::engineTimesMs().size(), searches + 1);
  EXPECT_NE(board->generateFEN(), afterKey) << "Black moved";
  EXPECT_TRUE(board->isWhiteTurn());
}

TEST_F(VariationPlay, ABlackPawnReachingRankOneBecomesAQueen) {
  // Day 69, variation 4: Black answers the key with a pawn to e1.
  Puzzle reference;
  ASSERT_TRUE(reference.initWithDay(69));
  // Variations count from 1 and the history from 0, so variation 4 is at index 3.
  const MoveWord reply = reference.getMovesHistory()[3]->getBlack();
  ASSERT_EQ(movePieceType(reply), kPawn);
  // Squares count from a1 = 0 in rows of eight, so e1 is 4 and 4 / 8 gives 0, the first rank.
  ASSERT_EQ(moveDestination(reply) / 8, 0);
  forceVariation(69, 4);
  start(69);
  BoardChessLayer* board = layer();
  playWord(board->getCurrentPuzzle()->getFirstGoodMove());
  advance(1.2f);
  PawnInBoard* queen = board->getFieldFromSquare(moveDestination(reply))->getPawn();
  ASSERT_NE(queen, nullptr);
  EXPECT_TRUE(queen->isBlack());
  EXPECT_EQ(queen->getType(), kQueen);
  EXPECT_NE(renderer.drawsOf(board->getSkin() + "_black_queen.png").size(), 0u)
      << "drawn as a queen";
  // The answer still mates with the queen on the board.
  playWord(board->getBlackPair()->getWhite());
  EXPECT_TRUE(board->getCurrentPuzzle()->isSecondMoveCorrect());
}

// Plays day `day` up to the promotion question: key, reply, the pawn to the last rank.
class PromotionPlay : public PlayHarness {
 protected:
  void reachPromotion(int day, const char* mode) {
    forceVariation(day, 1);
    start(day, mode);
    playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
    advance(1.2f);
    playWord(layer()->getBlackPair()->getWhite());
    // A failed ASSERT returns from this helper only; the calling test still goes on with its next
    // statement.
    ASSERT_NE(layer()->getPromotionPopup(), nullptr);
    EXPECT_TRUE(layer()->isLocked());
  }
};

TEST_F(PromotionPlay, ArcadeWrongChoiceKeepsTheQuestionOpenUntilTheRightOne) {
  // Day 11: the knight is the wrong choice in every variation.
  ASSERT_TRUE(isPromotionWrong(11, 1, kKnight));
  reachPromotion(11, keys::kModeArcade);
  // The cast gives null for a missing child as well as for one that is not a label. The pointer is
  // read again after the wrong tap, so the pop-up must remain the same object.
  const auto* message =
      dynamic_cast<const scene::Label*>(layer()->getPromotionPopup()->getChildByName("message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getString(), LanguageManager::Translate("STRING_CHANGE_PAWN"));
  tapButton("STRING_KNIGHT");
  EXPECT_NE(layer()->getPromotionPopup(), nullptr) << "the question stays";
  EXPECT_EQ(message->getString(), LanguageManager::Translate("STRING_PROMOTION_NO_MATE"))
      << "and says why the knight did nothing";
  EXPECT_TRUE(layer()->isLocked());
  // In arcade mode the pawn move keeps its right verdict after a wrong piece; in puzzle mode the
  // same flag turns false.
  EXPECT_TRUE(layer()->getCurrentPuzzle()->isSecondMoveCorrect());
  tapButton("STRING_QUEEN");
  EXPECT_EQ(layer()->getPromotionPopup(), nullptr);
  EXPECT_EQ(layer()->getLastMovedPiece()->getType(), kQueen);
  advance(0.7f);
  EXPECT_TRUE(layer()->getCurrentPuzzle()->isSolved());
}

TEST_F(PromotionPlay, PuzzleModeWrongChoicePaysNothingAndFails) {
  // Day 15: the queen is the wrong choice.
  ASSERT_TRUE(isPromotionWrong(15, 1, kQueen));
  reachPromotion(15, keys::kModePuzzle);
  Puzzle* p = layer()->getCurrentPuzzle();
  // Read after the key was played, so anything the key earned is already part of these values.
  const int stars = p->getStars();
  const int coins = keys::CoinsAtStart.get();
  const int score = p->getScore();
  tapButton("STRING_QUEEN");
  EXPECT_EQ(layer()->getPromotionPopup(), nullptr);
  EXPECT_EQ(p->getStars(), stars) << "the answer's star is never paid";
  EXPECT_EQ(keys::CoinsAtStart.get(), coins);
  EXPECT_EQ(p->getScore(), score);
  EXPECT_FALSE(p->isSecondMoveCorrect());
  // The failure is not immediate: play still runs here, and the pop-up is expected only after the
  // three seconds below.
  EXPECT_TRUE(layer()->isPlaying());
  advance(3.0f);
  EXPECT_FALSE(p->isSolved());
  EXPECT_NE(layer()->getFailedPopup(), nullptr);
  EXPECT_EQ(platform::settings().getInt(p->storedKey("StarsOfPuzzleNr"), 0), stars)
      << "nothing stored under the failure pop-up";
  EXPECT_EQ(keys::CoinsAtStart.get(), coins);
}

TEST_F(PromotionPlay, PuzzleModeRightChoiceSolves) {
  // Same day and variation as the failing case above, so the chosen piece alone decides the
  // different outcome.
  reachPromotion(15, keys::kModePuzzle);
  tapButton("STRING_KNIGHT");
  EXPECT_EQ(layer()->getLastMovedPiece()->getType(), kKnight);
  advance(0.7f);
  EXPECT_TRUE(layer()->getCurrentPuzzle()->isSolved());
}

}  // namespace
}  // namespace tarnwick::testing
