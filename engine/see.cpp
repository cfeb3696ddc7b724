// see.cpp: static exchange evaluation on one square, with x-rays and promotions.
#include "engine/see.h"

#include "engine/board.h"

namespace merlon {

namespace {

// Removes and returns the least valuable attacker of colour c in `attackers`.
Square leastValuable(const Board& b, Bitboard attackers, ColorType c, PieceType& type) {
  const Bitboard sets[5] = {b.pawnBits[c], b.knightBits[c], b.bishopBits[c], b.rookBits[c], b.queenBits[c]};
  for (int i = 0; i < 5; ++i) {
    const Bitboard hit = attackers & sets[i];
    if (hit) {
      type = PieceType(Pawn + i);
      return hit.firstOne();
    }
  }
  if (b.kingPos[c] != InvalidSquare && attackers.isSet(b.kingPos[c])) {
    type = King;
    return b.kingPos[c];
  }
  type = Empty;
  return InvalidSquare;
}

// The exchange on the destination of m, as a list of balances for the side to move; returns
// the number of captures played (at least 1).
int playExchange(const Board& b, Move m, int* gains) {
  const Square d = DestSquare(m);
  const ColorType side = b.sideToMove;
  Bitboard attackers[2] = {b.calcAttacks(d, White), b.calcAttacks(d, Black)};
  // Occupancy as the exchange proceeds, so that a slider behind a capturing piece joins in.
  Bitboard gone;
  Square from = StartSquare(m);
  ColorType mover = side;
  int onSquare = IsPromotion(m) ? PieceValues[PromoteTo(m)] : PieceValues[PieceMoved(m)];
  gains[0] = PieceValues[Capture(m)] + (IsPromotion(m) ? PieceValues[PromoteTo(m)] - PAWN_VALUE : 0);
  PieceType movedType = PieceMoved(m);
  int n = 1;
  while (true) {
    // The piece on `from` has captured: drop it and look behind it for an x-ray of its colour.
    attackers[mover].clear(from);
    gone.set(from);
    if (movedType != Knight) {
      const int dir = Attacks::directions[d][from];
      if (dir != 0) {
        Square sq = from + dir;
        // Walk past squares vacated by earlier captures.
        while (OnBoard(sq) && Attacks::directions[d][sq] == dir && (b.squares[sq] == EmptyPiece || gone.isSet(sq)))
          sq += dir;
        if (OnBoard(sq) && Attacks::directions[d][sq] == dir && !gone.isSet(sq)) {
          const Piece p = b.squares[sq];
          const PieceType t = TypeOfPiece(p);
          const bool straight = dir == 1 || dir == -1 || dir == 8 || dir == -8;
          if (PieceColor(p) == mover && (t == Queen || (straight ? t == Rook : t == Bishop))) attackers[mover].set(sq);
        }
      }
    }
    mover = OppositeColor(mover);
    PieceType type;
    from = leastValuable(b, attackers[mover], mover, type);
    if (from == InvalidSquare || n >= 32) break;
    const bool promotes = type == Pawn && Ranks[RankOf(d)][mover] == 8;
    gains[n] = onSquare + (promotes ? QUEEN_VALUE - PAWN_VALUE : 0) - gains[n - 1];
    onSquare = promotes ? QUEEN_VALUE : PieceValues[type];
    movedType = type;
    ++n;
  }
  return n;
}

}  // namespace

int MVV_LVA(Move m) {
  if (IsPromotion(m)) return PieceValues[Capture(m)] + PieceValues[PromoteTo(m)] - 2 * PAWN_VALUE;
  return PieceValues[Capture(m)] - PieceValues[PieceMoved(m)];
}

int see(const Board& b, Move m) {
  int gains[34];
  int n = playExchange(b, m, gains);
  // Fold back: each side may stop instead of capturing again.
  while (--n > 0) gains[n - 1] = -(-gains[n - 1] > gains[n] ? -gains[n - 1] : gains[n]);
  return gains[0];
}

bool seeSign(const Board& b, Move m, int threshold) {
  const int first = PieceValues[Capture(m)] + (IsPromotion(m) ? PieceValues[PromoteTo(m)] - PAWN_VALUE : 0);
  // The opponent may simply not recapture: we can never do better than the first capture.
  if (first < threshold) return false;
  const Square d = DestSquare(m);
  const ColorType opp = b.oppositeSide();
  const int onSquare = IsPromotion(m) ? PieceValues[PromoteTo(m)] : PieceValues[PieceMoved(m)];
  const bool promotingRecapture = Ranks[RankOf(d)][opp] == 8 && (Attacks::pawn_attacks[d][opp] & b.pawnBits[opp]);
  // Even losing the capturing piece for nothing keeps the threshold.
  if (first - onSquare >= threshold && !promotingRecapture) return true;
  return see(b, m) >= threshold;
}

}  // namespace merlon
