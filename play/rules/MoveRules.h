// MoveRules.h: the board layer's own move rules: target marks, check tests, the origin of a
// scripted reply.
#pragma once
#include <cstdint>
#include "engine/board.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/MoveWord.h"

namespace tarnwick {

// Squares a selected white piece may go to, one bit per engine square (bit a1 = 0). `possible`
// and `beating` are the two marks of a square node; a drop or tap is accepted where either is
// set (accepts). A capture is `beating` and, for pawns and knights, also `possible`.
struct TargetMarks {
  std::uint64_t possible = 0;
  std::uint64_t beating = 0;
  bool accepts(int square) const { return ((possible | beating) >> square & 1U) != 0; }
  std::uint64_t all() const { return possible | beating; }
};

// The targets of the piece on `square` with the board layer's piece rules: pawn steps (two from
// rank 2) and diagonal captures, no en passant; knight, bishop, rook, queen rays stopping at the
// first piece; king steps that a black piece does not attack (blackAttacks), no castling. Only the
// king is tested against check: another piece may leave its own king attacked. An empty square
// or a black piece gives no marks (the player moves White only).
TargetMarks possibleTargets(const PlainBoard& board, int square);

// Loads the board's text (generateFEN) into `engineBoard` and makes `sideToMove` the side to
// move, the way the board layer prepares its engine board for a test. False when the engine
// refuses the text (a board without both kings, for instance).
bool loadEngineBoard(const PlainBoard& board, merlon::ColorType sideToMove,
                     merlon::Board& engineBoard);

// True when `side`'s king is attacked (checkStatus 1 after a load for that side).
bool sideInCheck(const PlainBoard& board, merlon::ColorType side);

// True when Black attacks `square` in this position. The white king stays on its
// own square for the test, so it still blocks a line through itself.
bool blackAttacks(const PlainBoard& board, int square);

// findStartMove: the square of the piece of colour `white` and type `type` that makes a scripted
// move to `destination`, or 127. Candidates are read in ascending square order; a single one is
// returned untested (content must make that piece's move legal; the catalogue prover checks
// it), otherwise the first whose move engine validMove accepts and that does not leave its own
// king attacked. The tested word is the full move the board implies: captured type from the
// destination, a queen promotion on the last rank. `engineBoard` is the board loaded with the
// mover to move.
int findStartMove(const merlon::Board& engineBoard, int destination, int type, bool white);

// checkLastMove: the move just made (destination, moving type) matches the expected move word,
// whose origin is not compared. Rejecting the wrong one of two pieces that reach the same
// square is the exception tables' job (puzzle/ExceptionTables.h).
constexpr bool checkLastMove(MoveWord expected, int destination, int type) {
  return moveDestination(expected) == destination && movePieceType(expected) == type;
}

}  // namespace tarnwick
