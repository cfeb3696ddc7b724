// Judge.h: the ruling on a White move from the puzzle record and the move alone (no nodes, no
// store).
#pragma once

#include "puzzle/MoveWord.h"

namespace tarnwick {

class MovePair;
class Puzzle;

// What the attempt expects from White's next move.
enum class Expected {
  Key,     // the composed first move
  Answer,  // the current variation's White answer, after the key
  Nothing  // the attempt already failed: no move can be right any more (puzzle mode)
};

// The White move just made: engine squares (a1 = 0) and the moving piece's engine type.
struct WhiteMove {
  int origin = kNoSquare;
  int destination = kNoSquare;
  int type = 0;
};

struct Verdict {
  Expected expected = Expected::Key;
  bool correct = false;
};

// The facts of the attempt the judge reads; the board layer fills them from its record and its
// turn counter, tests write them by hand.
struct Attempt {
  int day = 0;
  bool arcade = false;
  // The key was made in this attempt (the record's first-move-correct flag).
  bool keyMade = false;
  // White moves counted on the board so far in this attempt (a taken-back arcade move is not
  // counted).
  int whiteMovesMade = 0;
  MoveWord key = kNullMove;
  // The current variation's White answer and its 1-based number in the puzzle's pair list.
  MoveWord answer = kNullMove;
  int variation = 0;
};

// Arcade takes a wrong move back, so White tries the key until it is made, then the answer.
// Puzzle mode counts every move: the first is judged as the key, the second as the answer when
// the key was made; after a wrong first move nothing is right, so a key made late earns nothing.
Expected expectedMove(const Attempt& attempt);

// The move matches when its destination and piece type are those of the expected move word and
// the exception tables do not reject its origin (the wrong one of two pieces reaching the
// square). A promotion is judged by the pawn's move here and by the chosen piece in
// promotionAccepted.
Verdict judgeWhiteMove(const Attempt& attempt, const WhiteMove& move);

// The piece chosen for a promoting answer is the composed one.
bool promotionAccepted(const Attempt& attempt, int chosenType);

// The attempt facts of `puzzle` playing `variation` (may be null) as `variationNumber`, with
// `whiteMovesMade` moves counted on the board.
Attempt attemptOf(const Puzzle& puzzle, const MovePair* variation, int variationNumber,
                  int whiteMovesMade);

}  // namespace tarnwick
