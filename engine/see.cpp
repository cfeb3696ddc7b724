// see.cpp: static exchange evaluation on one square, with x-rays and promotions.
#include "engine/see.h"

#include "engine/board.h"

namespace merlon {

namespace {

// Removes and returns the least valuable attacker of colour c in `attackers`, which holds
// only pieces of c.
inline Square leastValuable(const Board& b, Bitboard attackers, ColorType c, PieceType& type) {
  if (Bitboard hit = attackers & b.pawnBits[c]) return type = Pawn, hit.firstOne();
  if (Bitboard hit = attackers & b.knightBits[c]) return type = Knight, hit.firstOne();
  if (Bitboard hit = attackers & b.bishopBits[c]) return type = Bishop, hit.firstOne();
  if (Bitboard hit = attackers & b.rookBits[c]) return type = Rook, hit.firstOne();
  if (Bitboard hit = attackers & b.queenBits[c]) return type = Queen, hit.firstOne();
  if (attackers) return type = King, attackers.firstOne();
  type = Empty;
  return InvalidSquare;
}

// Plays out the exchange on the destination of m. After each capture k (0 is m itself) it calls
// visit(k, gain), gain being the balance for the side that made capture k; a true result stops
// the exchange there.
template <class Visit>
inline void playExchange(const Board& b, Move m, Visit&& visit) {
  const Square d = DestSquare(m);
  const ColorType side = b.sideToMove;
  const ColorType opp = OppositeColor(side);
  const Bitboard rookLike[2] = {b.rookBits[White] | b.queenBits[White],
                                b.rookBits[Black] | b.queenBits[Black]};
  const Bitboard bishopLike[2] = {b.bishopBits[White] | b.queenBits[White],
                                  b.bishopBits[Black] | b.queenBits[Black]};
  const Bitboard straight = Attacks::rookAttacks(d, b.occupied),
                 diagonal = Attacks::bishopAttacks(d, b.occupied);
  Bitboard attackers[2];
  // The opponent's attackers first: without any, the exchange is the first capture alone (the
  // x-rays that capture uncovers only ever add the mover's pieces).
  attackers[opp] = (Attacks::pawn_attacks[d][opp] & b.pawnBits[opp]) |
                   (Attacks::knight_attacks[d] & b.knightBits[opp]) |
                   (Attacks::king_attacks[d] & b.kingBits(opp)) | (straight & rookLike[opp]) |
                   (diagonal & bishopLike[opp]);
  const int first =
      PieceValues[Capture(m)] + (IsPromotion(m) ? PieceValues[PromoteTo(m)] - PAWN_VALUE : 0);
  if (!attackers[opp]) {
    visit(0, first);
    return;
  }
  attackers[side] = (Attacks::pawn_attacks[d][side] & b.pawnBits[side]) |
                    (Attacks::knight_attacks[d] & b.knightBits[side]) |
                    (Attacks::king_attacks[d] & b.kingBits(side)) | (straight & rookLike[side]) |
                    (diagonal & bishopLike[side]);
  // Pieces that have captured: off the board for the x-ray look-ups.
  Bitboard occ = b.occupied;
  Square from = StartSquare(m);
  ColorType mover = side;
  int onSquare = IsPromotion(m) ? PieceValues[PromoteTo(m)] : PieceValues[PieceMoved(m)];
  int gain = first;
  if (visit(0, gain)) return;
  PieceType movedType = PieceMoved(m);
  int n = 1;
  while (true) {
    // The piece on `from` has captured: drop it and look behind it for an x-ray of its own
    // colour only (an enemy slider behind it joins only when its own piece in front captures).
    attackers[mover].clear(from);
    occ.clear(from);
    if (movedType != Knight) {
      const int dir = Attacks::directions[d][from];
      if (dir != 0) {
        // Every square between d and the first piece beyond `from` is empty or has captured,
        // so that piece is the only occupied square the slider attack from d reaches on this ray.
        if (Attacks::isStraight(dir))
          attackers[mover] |=
              Attacks::rookAttacks(d, occ) & Attacks::rayTowards(d, dir) & occ & rookLike[mover];
        else
          attackers[mover] |= Attacks::bishopAttacks(d, occ) & Attacks::rayTowards(d, dir) & occ &
                              bishopLike[mover];
      }
    }
    mover = OppositeColor(mover);
    PieceType type;
    from = leastValuable(b, attackers[mover], mover, type);
    if (from == InvalidSquare || n >= 32) break;
    const bool promotes = type == Pawn && Ranks[RankOf(d)][mover] == 8;
    gain = onSquare + (promotes ? QUEEN_VALUE - PAWN_VALUE : 0) - gain;
    if (visit(n, gain)) return;
    onSquare = promotes ? QUEEN_VALUE : PieceValues[type];
    movedType = type;
    ++n;
  }
}

}  // namespace

int see(const Board& b, Move m) {
  int gains[34];
  int n = 0;
  playExchange(b, m, [&](int k, int gain) {
    gains[k] = gain;
    n = k + 1;
    return false;
  });
  // Fold back: each side may stop instead of capturing again.
  while (--n > 0) gains[n - 1] = -(-gains[n - 1] > gains[n] ? -gains[n - 1] : gains[n]);
  return gains[0];
}

bool seeSign(const Board& b, Move m, int threshold) {
  const int first =
      PieceValues[Capture(m)] + (IsPromotion(m) ? PieceValues[PromoteTo(m)] - PAWN_VALUE : 0);
  // The opponent may simply not recapture: we can never do better than the first capture.
  if (first < threshold) return false;
  const Square d = DestSquare(m);
  const ColorType opp = b.oppositeSide();
  const int onSquare = IsPromotion(m) ? PieceValues[PromoteTo(m)] : PieceValues[PieceMoved(m)];
  const bool promotingRecapture =
      Ranks[RankOf(d)][opp] == 8 && (Attacks::pawn_attacks[d][opp] & b.pawnBits[opp]);
  // Even losing the capturing piece for nothing keeps the threshold.
  if (first - onSquare >= threshold && !promotingRecapture) return true;
  // The folded result of see meets the threshold exactly when the balance B0 after the first
  // capture does and (B1 does or (B2 does and (B3 does or ...))), Bk being the mover's balance
  // after capture k: each side may stop after the other's capture. Read from the left, the
  // answer is settled by the first even k with Bk below the threshold (false) or the first odd
  // k with Bk at or above it (true); without either, by who captured last.
  bool result = false, settled = false;
  int last = 0;
  playExchange(b, m, [&](int k, int gain) {
    last = k;
    if (k & 1) {
      if (-gain >= threshold) return settled = result = true;
    } else if (gain < threshold) {
      settled = true;
      return true;
    }
    return false;
  });
  return settled ? result : (last & 1) == 0;
}

}  // namespace merlon
