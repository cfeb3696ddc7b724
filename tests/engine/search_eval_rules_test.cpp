// search_eval_rules_test.cpp: single evaluation rules on composed positions: pawn classes, rooks,
// pins, king attack.
#include <gtest/gtest.h>

#include <string>

#include "engine/notation.h"
#include "engine/scoring.h"
#include "search_support.h"

namespace merlon {
namespace {

using searchtest::boardFrom;

// Squares in the notation of the FENs, for readable expectations.
Bitboard squaresOf(std::initializer_list<const char*> names) {
  Bitboard b;
  for (const char* n : names) b.set(SquareValue(n));
  return b;
}

struct PawnStructureCase {
  const char* what;
  const char* fen;
  int mid, end;  // White's pawn-structure sums
  std::initializer_list<const char*> weak;
};

// White's pawn-structure sums worked out by hand from the pawn rules; each case names the rule
// it turns on. Kings only besides the pawns, so nothing else enters the entry.
TEST(EvalRules, PawnStructureOfWhite) {
  const PawnStructureCase cases[] = {
      // b5 faces a6 alone from the a-file and a4 backs it: candidate 9/15, advanced 4 + 2 (a4).
      {"candidate backed on the next file", "4k3/8/p7/1P6/P7/8/8/4K3 w - - 0 1", 15, 21, {}},
      // Without a4 the b5 pawn is outnumbered: isolated, advanced, no candidate bonus.
      {"lone pawn against a neighbour is no candidate",
       "4k3/8/p7/1P6/8/8/8/4K3 w - - 0 1",
       -4,
       -8,
       {"b5"}},
      // b3 would be passed but for b4: doubled -8/-17, isolated -8/-12, candidate bonus of its
      // rank 4/6; b4 passed 18/28.
      {"doubled would-be passer earns the candidate bonus",
       "4k3/8/8/8/1P6/1P6/8/4K3 w - - 0 1",
       6,
       5,
       {"b3"}},
      // b5 and d5 both make for c6: b5 (visited first) takes 9/15, d5 adds nothing on the same
      // rank; both isolated, both advanced 4, d5 in the centre 3.
      {"two candidates facing each other count once",
       "4k3/8/2p5/1P1P4/8/8/8/4K3 w - - 0 1",
       4,
       -1,
       {"b5", "d5"}},
      // e4 has d4 beside it, which can defend e5 against one of d6 and f6 but not both:
      // backward -8/-8. Advanced 4 (d4, e4 beside) + 2 (e4), centre 12.
      {"pawn beside is one defender, two attackers make it backward",
       "4k3/8/3p1p2/8/3PP3/8/8/4K3 w - - 0 1",
       10,
       -2,
       {"e4"}},
      // e2 may cross e3 but not e4, which d5 and f5 attack and only f3 defends: backward.
      // Centre 3 (f3 attacks e4).
      {"second-rank pawn is backward on the square two ahead",
       "4k3/8/8/3p1p2/8/5P2/4P3/4K3 w - - 0 1",
       -5,
       -8,
       {"e2"}},
  };
  for (const auto& c : cases) {
    Scoring s;
    const Scoring::PawnData& white = s.pawnEntry(boardFrom(c.fen)).data(White);
    EXPECT_EQ(white.midgameScore, c.mid) << c.what << ": " << c.fen;
    EXPECT_EQ(white.endgameScore, c.end) << c.what << ": " << c.fen;
    EXPECT_EQ(white.weakPawns.value, squaresOf(c.weak).value) << c.what << ": " << c.fen;
  }
}

// Positions from White's view; the same rules must give Black the same sums in the mirror.
TEST(EvalRules, PawnStructureIsTheSameForBlackInTheMirror) {
  for (const char* fen :
       {"4k3/8/p7/1P6/P7/8/8/4K3 w - - 0 1", "4k3/8/2p5/1P1P4/8/8/8/4K3 w - - 0 1",
        "4k3/8/8/3p1p2/8/5P2/4P3/4K3 w - - 0 1",
        "4k3/1p6/p1p5/P1P1p3/1P1pP3/3P4/8/4K3 w - - 0 1"}) {
    Scoring s, m;
    const auto& white = s.pawnEntry(boardFrom(fen)).data(White);
    const auto& black = m.pawnEntry(boardFrom(searchtest::mirrorFen(fen))).data(Black);
    EXPECT_EQ(white.midgameScore, black.midgameScore) << fen;
    EXPECT_EQ(white.endgameScore, black.endgameScore) << fen;
    EXPECT_EQ(white.weakPawns.value, __builtin_bswap64(black.weakPawns.value)) << fen;
  }
}

struct TermCase {
  const char* what;
  const char* with;     // the rule applies
  const char* without;  // the same position but for the rule
  int mid, end;         // the rule's part of White's sums
};

// Pairs that differ in one rule and nothing else that White's sums see.
TEST(EvalRules, WhiteTermsOfOneRule) {
  const TermCase cases[] = {
      // Both rooks see fourteen empty squares; only the one on d1 reaches d7 beside the pawn.
      {"rook reaches the square beside a passer on the seventh", "8/4P3/8/k7/8/6K1/8/3R4 w - - 0 1",
       "8/4P3/8/k7/8/6K1/8/7R w - - 0 1", 5, 10},
      // The same squares occupied either way; only the piece held in front of the king differs:
      // a rook cannot move along the bishop's diagonal, a bishop can.
      {"bishop pins a rook to the king", "7k/6r1/8/8/8/2B5/8/K7 w - - 0 1",
       "7k/6b1/8/8/8/2B5/8/K7 w - - 0 1", 0, 30},
      // A bishop cannot move along the rook's rank, a rook can.
      {"rook pins a bishop to the king", "R3b2k/8/8/8/8/8/8/K7 w - - 0 1",
       "R3r2k/8/8/8/8/8/8/K7 w - - 0 1", 0, 30},
      // White's own knight in front of the black king is a discovered attack, not a pin.
      {"an own piece on the line is no pin", "7k/6N1/8/8/8/2B5/8/K7 w - - 0 1",
       "7k/6N1/8/8/8/2B5/8/K7 w - - 0 1", 0, 0},
  };
  for (const auto& c : cases) {
    Scoring s;
    Scoring::Scores w1, b1, w2, b2;
    s.positionalParts(boardFrom(c.with), w1, b1);
    s.positionalParts(boardFrom(c.without), w2, b2);
    EXPECT_EQ(w1.mid - w2.mid, c.mid) << c.what;
    EXPECT_EQ(w1.end - w2.end, c.end) << c.what;
  }
}

// The attack on a king without cover grows by up to half whatever material the defender keeps:
// a black queen in the far corner, which takes no part in the attack, leaves Black's
// middlegame sum as it is.
TEST(EvalRules, KingAttackOnAnUncoveredKingGrowsWhateverTheDefenderOwns) {
  Scoring s;
  Scoring::Scores w1, b1, w2, b2;
  const Board little = boardFrom("r3k3/pp6/8/8/8/3Q4/8/5RK1 w - - 0 1");
  const Board more = boardFrom("r3k2q/pp6/8/8/8/3Q4/8/5RK1 w - - 0 1");
  ASSERT_LT(little.material[Black].level, 12);
  ASSERT_GE(more.material[Black].level, 12);
  s.positionalParts(little, w1, b1);
  s.positionalParts(more, w2, b2);
  EXPECT_EQ(b1.mid, b2.mid);
}

}  // namespace
}  // namespace merlon
