// core_see_test.cpp: the exchange evaluator against a square-by-square reference over random games.
#include <gtest/gtest.h>

#include <random>

#include "engine/attacks.h"
#include "engine/see.h"
#include "tests/engine/core_support.h"

namespace merlon {
namespace {

using test::boardFrom;
using test::uci;

// The exchange the plain way: attackers from Board::calcAttacks, the x-ray behind each capturing
// piece found by walking the squares of its line, balances folded back at the end.
int referenceSee(const Board& b, Move m) {
  const Square d = DestSquare(m);
  // Both attacker sets are read once, from the board before the move. The loop below takes out
  // each piece as it captures and adds what its departure uncovers, while b itself stays
  // untouched.
  Bitboard attackers[2] = {b.calcAttacks(d, White), b.calcAttacks(d, Black)};
  Bitboard gone;
  Square from = StartSquare(m);
  ColorType mover = b.sideToMove;
  // The loop stops once n reaches 32, so the highest index written is 31.
  int gains[34];
  // Value of the piece now standing on d, which is what the next capture wins. After a promotion
  // that is the new piece, not the pawn.
  int onSquare = IsPromotion(m) ? PieceValues[PromoteTo(m)] : PieceValues[PieceMoved(m)];
  gains[0] =
      PieceValues[Capture(m)] + (IsPromotion(m) ? PieceValues[PromoteTo(m)] - PAWN_VALUE : 0);
  PieceType movedType = PieceMoved(m);
  int n = 1;
  while (true) {
    attackers[mover].clear(from);
    // b.squares still shows the piece on its old square, so gone tells later walks along this line
    // to pass through it.
    gone.set(from);
    // Direction from the target towards the capturer. Continuing the same way beyond from finds
    // the piece that was waiting behind it.
    const int dir = Attacks::directions[d][from];
    if (movedType != Knight && dir != 0) {
      Square sq = from + dir;
      // A step can wrap over the board edge and still be a valid square number: plus 1 from the
      // h-file lands on the a-file one rank up. Comparing the direction from d at every step ends
      // the walk there.
      while (OnBoard(sq) && Attacks::directions[d][sq] == dir &&
             (b.squares[sq] == EmptyPiece || gone.isSet(sq)))
        sq += dir;
      if (OnBoard(sq) && Attacks::directions[d][sq] == dir) {
        const Piece p = b.squares[sq];
        const PieceType t = TypeOfPiece(p);
        const bool straight = dir == 1 || dir == -1 || dir == 8 || dir == -8;
        // Only a slider of the side that has just captured joins, and it must suit the line: rook
        // or queen on ranks and files, bishop or queen on diagonals.
        if (PieceColor(p) == mover && (t == Queen || (straight ? t == Rook : t == Bishop)))
          attackers[mover].set(sq);
      }
    }
    mover = OppositeColor(mover);
    PieceType type = Empty;
    from = InvalidSquare;
    // Cheapest attacker first; the king comes last.
    for (PieceType t : {Pawn, Knight, Bishop, Rook, Queen, King}) {
      const Bitboard hit = attackers[mover] & b.pieceBits(t, mover);
      if (hit) {
        type = t;
        from = hit.firstOne();
        break;
      }
    }
    if (from == InvalidSquare || n >= 32) break;
    const bool promotes = type == Pawn && Ranks[RankOf(d)][mover] == 8;
    // Balance for the side making capture n if the exchange ended here. Winning 300 and then
    // losing a piece worth 500 gives gains of 300 and 500 - 300 = 200. The fold after the loop
    // turns gains[0] into min(300, -200) = -200, because the opponent would choose to retake.
    gains[n] = onSquare + (promotes ? QUEEN_VALUE - PAWN_VALUE : 0) - gains[n - 1];
    onSquare = promotes ? QUEEN_VALUE : PieceValues[type];
    movedType = type;
    ++n;
  }
  while (--n > 0) gains[n - 1] = std::min(gains[n - 1], -gains[n]);
  return gains[0];
}

// Middlegames with batteries, pins and promotions nearby, then random play from each.
TEST(See, AgreesWithSquareWalkOverRandomGames) {
  const char* starts[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
      "2rr2k1/1b3ppp/pq2pn2/1p6/3Q4/1BN1B3/PPP2PPP/2RR2K1 w - - 0 1",
      "1r2k2r/P1q2ppp/2n5/3Qp3/4P3/2N5/1p3PPP/R3K2R w KQk - 0 1",
  };
  // The fixed seed replays the same games on each run, so a reported position can be reproduced.
  std::mt19937 rng(20261223);
  int captures = 0, disagreements = 0;
  for (const char* fen : starts) {
    for (int game = 0; game < 12; ++game) {
      Board b = boardFrom(fen);
      for (int ply = 0; ply < 60; ++ply) {
        Move moves[MaxMoves];
        const int n = GenerateLegalMoves(b, moves);
        if (n == 0) break;
        for (int i = 0; i < n; ++i) {
          const Move m = moves[i];
          if (!CaptureOrPromotion(m)) continue;
          ++captures;
          const int expected = referenceSee(b, m);
          const int value = see(b, m);
          // The counter goes on rising after the fifth report. Both checks share it, so the log
          // stays short while the final expectation still sees the full total.
          if (value != expected && ++disagreements <= 5)
            ADD_FAILURE() << test::fenOf(b) << " " << uci(b, m) << ": see " << value
                          << ", reference " << expected;
          // seeSign must hold exactly when the exchange is worth at least the threshold. An even
          // exchange passes at 0 and fails at 1, which tells "at least" from "more than".
          for (int threshold : {-900, -400, -200, -100, -1, 0, 1, 100, 200, 400, 900})
            if (seeSign(b, m, threshold) != (expected >= threshold) && ++disagreements <= 5)
              ADD_FAILURE() << test::fenOf(b) << " " << uci(b, m) << ": seeSign at " << threshold;
        }
        b.doMove(moves[rng() % n]);
      }
    }
  }
  EXPECT_EQ(disagreements, 0);
  EXPECT_GT(captures, 2000);  // the games must actually produce exchanges to compare
}

}  // namespace
}  // namespace merlon
