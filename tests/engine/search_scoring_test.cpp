// search_scoring_test.cpp: the evaluation: symmetry, named terms, strength noise, draws, printing.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/options.h"
#include "engine/scoring.h"
#include "search_support.h"

namespace merlon {
namespace {

using searchtest::boardFrom;

TEST(ScoringTest, ColourFlippedMirrorScoresTheSameForTheSideToMove) {
  // Two objects with their own caches, so a cache that keeps a stale term also shows up.
  Scoring scoring, mirrorScoring;
  EXPECT_EQ(scoring.evalu8(Board()), 0);
  int checked = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    Board game;
    const auto moves = searchtest::randomGame(seed, 100, game);
    // Every position along the game, so openings, middlegames and endings all take part.
    Board b;
    for (const auto& text : moves) {
      b.doMove(Notation::value(b, b.sideToMove, Notation::UCI_IN, text));
      const std::string fen = searchtest::fenOf(b);
      // Through FEN as well, for positions FEN describes completely (no side has castled).
      if (b.state.castling[White] < CastledKSide && b.state.castling[Black] < CastledKSide) {
        const Board viaFen = boardFrom(searchtest::mirrorFen(fen));
        ASSERT_EQ(scoring.evalu8(b), mirrorScoring.evalu8(viaFen))
            << fen << "  /  " << searchtest::mirrorFen(fen);
      }
      ASSERT_EQ(scoring.evalu8(b), mirrorScoring.evalu8(searchtest::mirrorBoard(b))) << fen;
      ++checked;
    }
  }
  EXPECT_GT(checked, 3000);
}

TEST(ScoringTest, NamedTermsChangeTheScoreByTheirAmount) {
  Scoring s;
  // Trapped bishop: the same position with the b6 pawn moved to b5 frees the bishop.
  const Board trapped = boardFrom("4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1");
  const Board free = boardFrom("4k3/B7/8/1p6/8/8/8/4K3 w - - 0 1");
  EXPECT_LT(s.evalu8(trapped), s.evalu8(free) - 100);
  // Material adjustments without pawns.
  const Board kqkr = boardFrom("4k3/8/8/8/8/8/3r4/3QK3 w - - 0 1");
  EXPECT_EQ(s.adjustMaterialScoreNoPawns(kqkr, White), 200);
  EXPECT_EQ(s.adjustMaterialScoreNoPawns(kqkr, Black), 0);
  const Board krkrn = boardFrom("4k3/8/8/8/8/8/2nr4/3RK3 w - - 0 1");
  EXPECT_EQ(s.adjustMaterialScoreNoPawns(krkrn, White), 325);
}

TEST(ScoringTest, RepeatedEvaluationMatchesAFreshObjectEvenWhenOnlyTheCastlingStatusDiffers) {
  // A castled king and a king that walked to g1 share the position key but score differently:
  // an evaluation cache keyed by the position alone would hand one the other's score.
  Board castled =
      boardFrom("r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQ1RK1 w - - 6 5");
  Board walked = castled;
  castled.state.castling[White] = CastledKSide;
  walked.state.castling[White] = CantCastleEitherSide;
  ASSERT_EQ(castled.hashCode(), walked.hashCode());
  Scoring fresh1, fresh2, shared;
  const int c = fresh1.evalu8(castled), w = fresh2.evalu8(walked);
  ASSERT_NE(c, w);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(shared.evalu8(castled), c);
    EXPECT_EQ(shared.evalu8(walked), w);
  }
}

TEST(ScoringTest, StrengthBelow76AddsNoiseAndFullStrengthIsDeterministic) {
  const Board b = boardFrom("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  Scoring s;
  const int base = s.evalu8(b);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.evalu8(b), base);
  s.setStrength(50);
  std::set<int> seen;
  for (int i = 0; i < 50; ++i) seen.insert(s.evalu8(b));
  EXPECT_GT(seen.size(), 5u);
  for (int v : seen) EXPECT_EQ(v % 4, 0);
}

struct DrawCase {
  const char* fen;
  bool theoretical;
};

TEST(ScoringTest, TheoreticalDraws) {
  const DrawCase cases[] = {
      {"8/8/4k3/8/8/3K4/3NN3/8 w - - 0 1", true},  // two knights
      {"1k6/8/8/8/8/8/P7/2B1K3 w - - 0 1", true},  // a-pawn, dark bishop, king on b8 (a8 is light)
      {"1k6/8/8/8/8/8/P7/3BK3 w - - 0 1", false},  // light bishop controls a8
      {"k7/8/8/8/8/8/P7/4K3 w - - 0 1", true},     // rook pawn, defender in the corner
      {"8/8/8/8/8/4k3/4P3/4K3 b - - 0 1",
       false},  // a centre pawn's draws are the bitbase's business
      {"8/8/8/8/4k3/8/4PK2/8 w - - 0 1", false},    // not a rook pawn: left to the search
      {"8/8/4k3/8/8/3K4/3RN3/8 w - - 0 1", false},  // more than two knights' worth
  };
  for (const auto& c : cases)
    EXPECT_EQ(Scoring::theoreticalDraw(boardFrom(c.fen)), c.theoretical) << c.fen;
}

TEST(ScoringTest, RepetitionCountsDeepInTheSearchButNeedsTwoNearTheRoot) {
  Board b = boardFrom("6k1/8/8/8/8/8/8/R5K1 w - - 0 1");
  for (const char* t : {"g1h1", "g8h8", "h1g1", "h8g8"})
    b.doMove(Notation::value(b, b.sideToMove, Notation::UCI_IN, t));
  int rep = 0;
  EXPECT_TRUE(Scoring::isDraw(b, rep, 3));
  EXPECT_FALSE(Scoring::isDraw(b, rep, 2));
  for (const char* t : {"g1h1", "g8h8", "h1g1", "h8g8"})
    b.doMove(Notation::value(b, b.sideToMove, Notation::UCI_IN, t));
  EXPECT_TRUE(Scoring::isDraw(b, rep, 1));
}

TEST(ScoringTest, FiftyMoveRuleExceptWhenMated) {
  Board mated = boardFrom("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
  mated.state.halfMoves = 100;
  int rep = 0;
  EXPECT_FALSE(Scoring::isDraw(mated, rep, 5));
  Board quiet = boardFrom("7k/8/6K1/8/8/8/8/6Q1 b - - 0 1");
  quiet.state.halfMoves = 100;
  EXPECT_TRUE(Scoring::isDraw(quiet, rep, 5));
}

TEST(ScoringTest, ScorePrinting) {
  const struct {
    int score;
    const char* text;
    const char* uci;
  } cases[] = {{9995, "+Mate3", "mate 3"}, {-9996, "-Mate2", "mate -2"},
               {0, "+0.00", "cp 0"},       {-37, "-0.37", "cp -37"},
               {250, "+2.50", "cp 250"},   {9999, "+Mate1", "mate 1"}};
  for (const auto& c : cases) {
    std::ostringstream a, b;
    Scoring::printScore(c.score, a);
    Scoring::printScoreUCI(c.score, b);
    EXPECT_EQ(a.str(), c.text);
    EXPECT_EQ(b.str(), c.uci);
  }
}

}  // namespace
}  // namespace merlon
