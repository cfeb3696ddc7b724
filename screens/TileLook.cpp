// TileLook.cpp: the star and move-mark rules of a grid tile.
#include "screens/TileLook.h"

#include "puzzle/Puzzle.h"

namespace tarnwick {

// Derives a tile's stars and move marks from one puzzle record. The marks depend on mode and
// progress. An arcade puzzle not in progress takes neither branch and keeps its marks undrawn.
TileLook TileLook::of(const Puzzle& puzzle) {
  TileLook look;
  const bool solved = puzzle.isSolved();
  const int stars = puzzle.getStars();
  if (puzzle.isArcade()) {
    look.stars[0] = puzzle.isFirstMoveCorrect();
    look.stars[1] = puzzle.isSecondMoveCorrect();
  } else {
    look.stars[0] = solved;
    look.stars[1] = solved;
  }
  look.stars[2] = stars == 3;

  const int whiteMoves = puzzle.getBoardWhiteCount();
  if (puzzle.isInProgress()) {
    if (puzzle.isArcade()) {
      look.marksDrawn = whiteMoves != 2;
      look.firstMark = whiteMoves == 1;
      look.secondMark = false;
    } else {
      look.marksDrawn = true;
      look.firstMark = whiteMoves == 1 || solved;
      look.secondMark = whiteMoves == 2 || solved;
    }
  } else if (!puzzle.isArcade()) {
    // Unsolved with one star lights the first mark only; unsolved with none draws nothing, though
    // firstMark is still true.
    look.marksDrawn = stars == 1 || stars == 3 || solved;
    look.firstMark = true;
    look.secondMark = solved || stars == 3;
  }
  return look;
}

}  // namespace tarnwick
