// Judge.cpp: the expected move of an attempt and the verdict on White's move.
#include "play/rules/Judge.h"

#include "play/rules/MoveRules.h"
#include "puzzle/ExceptionTables.h"
#include "puzzle/MovePair.h"
#include "puzzle/Puzzle.h"

namespace tarnwick {

// Rules on a White move in two steps: the attempt's facts decide which move is due, then the move
// is compared with that one. attemptOf() gathers the facts into a plain value, and the other
// functions read nothing else about the puzzle. No state is kept between calls, so the caller must
// pass the current move count each time.
Expected expectedMove(const Attempt& attempt) {
  if (attempt.arcade) {
    // Arcade never yields Nothing, however many moves are counted.
    return attempt.keyMade && attempt.whiteMovesMade >= 1 ? Expected::Answer : Expected::Key;
  }
  if (attempt.whiteMovesMade == 0) return Expected::Key;
  if (attempt.whiteMovesMade == 1 && attempt.keyMade) return Expected::Answer;
  // Reached in puzzle mode after a wrong first move, or once two moves are counted, even with the
  // key made.
  return Expected::Nothing;
}

Verdict judgeWhiteMove(const Attempt& attempt, const WhiteMove& move) {
  Verdict verdict;
  verdict.expected = expectedMove(attempt);
  switch (verdict.expected) {
    case Expected::Key:
      // The exception table is asked only when destination and type already match.
      verdict.correct = checkLastMove(attempt.key, move.destination, move.type) &&
                        !isKeyMoveRejected(attempt.day, move.type, move.origin);
      break;
    case Expected::Answer:
      // Unlike the key, the answer's exceptions also depend on the variation number.
      verdict.correct = checkLastMove(attempt.answer, move.destination, move.type) &&
                        !isAnswerRejected(attempt.day, attempt.variation, move.type, move.origin);
      break;
    case Expected::Nothing:
      verdict.correct = false;
      break;
  }
  return verdict;
}

bool promotionAccepted(const Attempt& attempt, int chosenType) {
  return !isPromotionWrong(attempt.day, attempt.variation, chosenType);
}

Attempt attemptOf(const Puzzle& puzzle, const MovePair* variation, int variationNumber,
                  int whiteMovesMade) {
  Attempt attempt;
  attempt.day = puzzle.getDay();
  attempt.arcade = puzzle.isArcade();
  attempt.keyMade = puzzle.isFirstMoveCorrect();
  attempt.whiteMovesMade = whiteMovesMade;
  attempt.key = puzzle.getFirstGoodMove();
  // Without a variation the answer stays the null move.
  attempt.answer = variation ? variation->getWhite() : kNullMove;
  attempt.variation = variationNumber;
  return attempt;
}

}  // namespace tarnwick
