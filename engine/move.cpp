// move.cpp: building a move from a position and the compact diagnostic image.
#include "engine/move.h"

#include "engine/board.h"
#include "engine/notation.h"

namespace merlon {

// Completes a pair of squares into a full move word by reading the board, and prints such words
// for diagnostics.
Move CreateMove(const Board& board, Square from, Square to, PieceType promotion) {
  if (!OnBoard(from) || !OnBoard(to)) return NullMove;
  const Piece p = board.squares[from];
  const PieceType moving = TypeOfPiece(p);
  PieceType captured = TypeOfPiece(board.squares[to]);
  MoveType type = Normal;
  if (moving == Pawn) {
    // Ranks counts from the mover's side, so 8 is the last rank for either colour.
    if (Ranks[RankOf(to)][PieceColor(p)] == 8) {
      type = Promotion;
    } else if (FileOf(from) != FileOf(to) && captured == Empty) {
      type = EnPassant;
      // The destination is empty here, so the victim has to be filled in by hand.
      captured = Pawn;
    }
  } else if (moving == King) {
    // An ordinary king step never changes the square number by 2; e1-g1 is 4 to 6.
    if (to - from == 2)
      type = KCastle;
    else if (from - to == 2)
      type = QCastle;
  }
  return CreateMove(from, to, moving, captured, type == Promotion ? promotion : Empty, type);
}

void MoveImage(Move m, std::ostream& out) {
  if (IsNull(m)) {
    out << "(null)";
    return;
  }
  out << SquareImage(StartSquare(m)) << (IsCapture(m) ? 'x' : '-') << SquareImage(DestSquare(m));
  if (IsPromotion(m)) out << '=' << PieceImage(PromoteTo(m));
}

}  // namespace merlon
