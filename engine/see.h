// see.h: static exchange evaluation and the capture-ordering score.
#pragma once

#include "engine/move.h"

namespace merlon {

class Board;

// Captured value minus mover value; for a promotion captured + promoted - 2 pawns. Centipawns.
inline int MVV_LVA(Move m) {
  if (IsPromotion(m)) return PieceValues[Capture(m)] + PieceValues[PromoteTo(m)] - 2 * PAWN_VALUE;
  return PieceValues[Capture(m)] - PieceValues[PieceMoved(m)];
}
// The material outcome (centipawns, for the side to move) of the exchange that m starts on
// its destination, both sides capturing with their least valuable attacker and free to stop.
int see(const Board& board, Move m);
// see(board, m) >= threshold, usually decided without playing the whole exchange out.
bool seeSign(const Board& board, Move m, int threshold);

}  // namespace merlon
