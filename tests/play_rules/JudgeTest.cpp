// JudgeTest.cpp: the verdict on White's move from the attempt's facts alone: which move is
// expected in each mode and count, what matches, the exception tables' origins, promotions.
#include <gtest/gtest.h>

#include "play/rules/Judge.h"
#include "puzzle/ExceptionTables.h"
#include "tests/play_rules/RulesFixture.h"

namespace tarnwick {
namespace {

using testing::sq;

// Checks judgeWhiteMove and promotionAccepted on hand-built attempts, with no board or layer
// involved. attemptAt supplies a base attempt, and the tests then overwrite the day, variation,
// key or answer they need. The first test fixes which move is expected for a mode and move count,
// the second adds the origins refused by the exception tables, and the third covers the piece
// chosen at a promotion.
constexpr int kKnightType = 2, kRookType = 4, kQueenType = 5;

// A day with no exception rows, so only destination and type decide.
constexpr int kPlainDay = 0;

// The key (queen to d5) and the answer (rook to a8) differ in both destination and piece type, so
// neither can pass for the other.
Attempt attemptAt(bool arcade, bool keyMade, int whiteMovesMade) {
  Attempt attempt;
  attempt.day = kPlainDay;
  attempt.arcade = arcade;
  attempt.keyMade = keyMade;
  attempt.whiteMovesMade = whiteMovesMade;
  attempt.key = makeMoveWord(sq("d1"), sq("d5"), kQueenType);
  attempt.answer = makeMoveWord(sq("a1"), sq("a8"), kRookType);
  attempt.variation = 1;
  return attempt;
}

// At count 0 the key is expected in both modes. At count 1 the answer is expected once the key is
// made. A puzzle attempt whose first move was wrong, or which already has two moves, expects
// nothing, so even a matching move is judged wrong.
TEST(Judge, ExpectedMoveAndVerdictByModeAndCount) {
  const WhiteMove key{sq("d1"), sq("d5"), kQueenType};
  const WhiteMove answer{sq("a1"), sq("a8"), kRookType};
  // Differs from the key only in its origin, h1 instead of d1, and still matches on a day without
  // exception rows.
  const WhiteMove keyFromElsewhere{sq("h1"), sq("d5"), kQueenType};
  const WhiteMove keySquareWrongPiece{sq("c3"), sq("d5"), kKnightType};
  const struct {
    const char* name;
    bool arcade;
    bool keyMade;
    int whiteMovesMade;
    WhiteMove move;
    Expected expected;
    bool correct;
  } cases[] = {
      {"arcade first move: the key", true, false, 0, key, Expected::Key, true},
      {"arcade: another origin of the key's piece type still matches", true, false, 0,
       keyFromElsewhere, Expected::Key, true},
      {"arcade: the key's square by another piece type", true, false, 0, keySquareWrongPiece,
       Expected::Key, false},
      {"arcade: the answer played first is not the key", true, false, 0, answer, Expected::Key,
       false},
      {"arcade: after taken-back tries the key is still expected", true, false, 0, key,
       Expected::Key, true},
      {"arcade after the key: the answer", true, true, 1, answer, Expected::Answer, true},
      {"arcade after the key: the key again is wrong", true, true, 1, key, Expected::Answer, false},
      {"arcade: a stored key without a move on the board yet is replayed as the key", true, true, 0,
       key, Expected::Key, true},
      {"puzzle first move: the key", false, false, 0, key, Expected::Key, true},
      {"puzzle first move wrong", false, false, 0, answer, Expected::Key, false},
      {"puzzle second move after the key: the answer", false, true, 1, answer, Expected::Answer,
       true},
      {"puzzle second move after the key: a wrong answer", false, true, 1, key, Expected::Answer,
       false},
      {"puzzle: the key made second after a wrong first earns nothing", false, false, 1, key,
       Expected::Nothing, false},
      {"puzzle: the answer after a wrong first is not right either", false, false, 1, answer,
       Expected::Nothing, false},
      {"puzzle: a third move is never right", false, true, 2, answer, Expected::Nothing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Verdict verdict =
        judgeWhiteMove(attemptAt(c.arcade, c.keyMade, c.whiteMovesMade), c.move);
    // Checked apart from correct because a wrong move can be refused for different reasons: in
    // puzzle mode at count 1, the key gives Answer if the key was made and Nothing if it was not.
    EXPECT_EQ(verdict.expected, c.expected);
    EXPECT_EQ(verdict.correct, c.correct);
  }
}

TEST(Judge, TheExceptionTablesRejectTheWrongOriginOfAMatchingMove) {
  // The test reads front() of both tables, which is undefined on an empty container, so it stops
  // here if either has no rows.
  ASSERT_FALSE(keyExceptions().empty());
  ASSERT_FALSE(answerExceptions().empty());
  for (const bool arcade : {true, false}) {
    SCOPED_TRACE(arcade ? "arcade" : "puzzle");
    const KeyException row = keyExceptions().front();
    Attempt attempt = attemptAt(arcade, false, 0);
    attempt.day = row.day;
    // The key carries no origin, and the move below has its square and type, so only the exception
    // row can cause the refusal.
    attempt.key = makeMoveWord(kNoSquare, sq("e4"), row.piece);
    EXPECT_FALSE(judgeWhiteMove(attempt, {row.origin, sq("e4"), row.piece}).correct);
    // Uses a1 unless the row itself refuses a1, in which case b1 is taken.
    const int otherOrigin = row.origin == sq("a1") ? sq("b1") : sq("a1");
    // Another row may refuse the substitute origin for the same day and piece; the acceptance
    // check is then left out.
    if (!isKeyMoveRejected(row.day, row.piece, otherOrigin)) {
      EXPECT_TRUE(judgeWhiteMove(attempt, {otherOrigin, sq("e4"), row.piece}).correct);
    }

    const AnswerException answerRow = answerExceptions().front();
    // Finds the lowest variation in the row's bit mask: a row for variations 3 and 5 gives 3. The
    // search ends only if the row names at least one.
    int variation = 1;
    while (!(answerRow.variations & variationBit(variation))) ++variation;
    // Key made and one move played is the state in which both modes expect the answer.
    Attempt answering = attemptAt(arcade, true, 1);
    answering.day = answerRow.day;
    answering.variation = variation;
    answering.answer = makeMoveWord(kNoSquare, sq("e4"), answerRow.piece);
    EXPECT_FALSE(judgeWhiteMove(answering, {answerRow.origin, sq("e4"), answerRow.piece}).correct);
    EXPECT_EQ(judgeWhiteMove(answering, {answerRow.origin, sq("e5"), answerRow.piece}).correct,
              false)
        << "a wrong square stays wrong";
  }
}

// Days 11 and 15 are opposites: the first refuses the knight and takes the queen, the second does
// the reverse. The plain day shows that a queen passes when no row applies.
TEST(Judge, PromotionChoiceFollowsTheTables) {
  const struct {
    int day;
    int variation;
    int chosen;
    bool accepted;
  } cases[] = {
      {11, 1, kKnightType, false}, {11, 1, kQueenType, true},        {15, 1, kQueenType, false},
      {15, 1, kKnightType, true},  {kPlainDay, 1, kQueenType, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "day " << c.day << " piece " << c.chosen);
    Attempt attempt = attemptAt(false, true, 2);
    attempt.day = c.day;
    attempt.variation = c.variation;
    EXPECT_EQ(promotionAccepted(attempt, c.chosen), c.accepted);
  }
}

}  // namespace
}  // namespace tarnwick
