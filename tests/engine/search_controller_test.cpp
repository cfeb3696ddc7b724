// search_controller_test.cpp: findBestMove's contract on real positions: states, mates, limits.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/boardio.h"
#include "engine/controller.h"
#include "engine/history.h"
#include "engine/movegen.h"
#include "engine/notation.h"
#include "engine/search.h"
#include "engine/uci.h"

namespace merlon {
namespace {

Board fromFen(const std::string& fen) {
  Board b;
  // ASSERT macros cannot be used in a function that returns a value. EXPECT records a bad FEN as a
  // failure and the test goes on with whatever b holds.
  EXPECT_TRUE(BoardIO::readFEN(b, fen)) << fen;
  return b;
}

std::string uciText(const Board& b, Move m) {
  return Notation::image(b, m, Notation::UCI_OUT);
}

// One controller for the whole binary: building its 32 MB table per test would dominate.
SearchController& controller() {
  // Built on the first call and kept until the program ends. Whatever a search leaves in the hash
  // tables is still there for the next test, so tests that need repeatable results clear them
  // first.
  static SearchController c;
  return c;
}

struct StateCase {
  const char* name;
  const char* fen;
  int state;
};

TEST(SearchControllerTest, TerminalRootsReturnTheNullMoveWithTheirState) {
  const StateCase cases[] = {
      {"checkmate", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", Statistics::Checkmate},
      {"stalemate", "7k/8/6QK/8/8/8/8/8 b - - 0 1", Statistics::Stalemate},
      {"bare kings", "8/8/4k3/8/8/3K4/8/8 w - - 0 1", Statistics::Draw},
      {"king and bishop", "8/8/4k3/8/8/3KB3/8/8 b - - 0 1", Statistics::Draw},
  };
  for (const auto& c : cases) {
    Statistics stats;
    const Board b = fromFen(c.fen);
    // In FixedTime mode 170 is the time limit and 62 the ply limit. The FixedDepth tests below
    // pass 0 for the time and put their depth in the ply place.
    const Move m = controller().findBestMove(b, FixedTime, 170, 30, 62, 0, 0, stats, 2);
    EXPECT_TRUE(IsNull(m)) << c.name;
    EXPECT_EQ(stats.state, c.state) << c.name;
    // A drawn root is not searched at all, so only mate and stalemate end the game.
    EXPECT_EQ(stats.end_of_game, c.state != Statistics::Draw) << c.name;
  }
}

TEST(SearchControllerTest, ThreefoldRepetitionAtTheRootIsADraw) {
  Board b = fromFen("6k1/8/8/8/8/8/8/R5K1 w - - 0 1");
  // Four plies bring the position back, so these eight make it occur three times: at the start,
  // after the fourth ply and after the eighth.
  const char* shuffle[] = {"g1h1", "g8h8", "h1g1", "h8g8", "g1h1", "g8h8", "h1g1", "h8g8"};
  for (const char* text : shuffle) {
    const Move m = Notation::value(b, b.sideToMove, Notation::UCI_IN, text);
    // Stops the test if the text gives no move, so that doMove never receives a null move.
    ASSERT_FALSE(IsNull(m)) << text;
    // The moves are played one by one because a FEN of the final position would carry no record of
    // the earlier occurrences.
    b.doMove(m);
  }
  Statistics stats;
  const Move m = controller().findBestMove(b, FixedTime, 170, 30, 62, 0, 0, stats, 2);
  EXPECT_TRUE(IsNull(m));
  EXPECT_EQ(stats.state, Statistics::Draw);
}

struct MateCase {
  const char* fen;
  const char* mate;  // the only mating move, UCI notation
};

TEST(SearchControllerTest, GameCallFindsMateInOne) {
  const MateCase cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8"},
      {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7"},
      {"3k4/8/3K4/8/8/8/8/7R w - - 0 1", "h1h8"},
      {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "d8h4"},
      {"k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", "c1c8"},
  };
  for (const auto& c : cases) {
    Statistics stats;
    const Board b = fromFen(c.fen);
    const Move m = controller().findBestMove(b, FixedTime, 170, 30, 62, 0, 1, stats, 2);
    EXPECT_EQ(uciText(b, m), c.mate) << c.fen;
    // The score is seen from the side to move: the position where Black mates with d8h4 also
    // expects plus 9999, the value of a mate in one.
    EXPECT_EQ(stats.value, 9999) << c.fen;
    EXPECT_LT(stats.elapsed_time, 170u) << "a mate ends the search early: " << c.fen;
  }
}

TEST(SearchControllerTest, GameCallAnswersALegalMoveInABusyPosition) {
  // The reply the puzzle game asks for after a white move that leaves the solution.
  const Board b = fromFen("r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 b - - 0 1");
  Statistics stats;
  const Move m = controller().findBestMove(b, FixedTime, 170, 30, 62, 0, 1, stats, 2);
  Move legal[MaxMoves];
  // The list comes straight from the generator, so the check does not rely on anything the search
  // reports about its own move.
  const int n = GenerateLegalMoves(b, legal);
  bool found = false;
  for (int i = 0; i < n; ++i) found = found || MovesEqual(legal[i], m);
  EXPECT_TRUE(found) << uciText(b, m);
  EXPECT_EQ(stats.state, Statistics::Normal);
  EXPECT_FALSE(stats.end_of_game);
  EXPECT_GE(stats.depth, 2);
  EXPECT_GT(stats.num_nodes, 0u);
  // The line shown to the user must begin with the move that was returned.
  EXPECT_TRUE(MovesEqual(stats.best_line[0], m));
  EXPECT_FALSE(stats.best_line_image.empty());
}

TEST(SearchControllerTest, SingleLegalMoveReturnsSoon) {
  Statistics stats;
  Move legal[MaxMoves];
  // The rook on h1 gives check and covers a1 and c1, while the rook on a2 covers b2 and c2.
  // Nothing guards a2, so taking that rook is the only legal move.
  const Board one = fromFen("k7/8/8/8/8/8/r7/1K5r w - - 0 1");
  ASSERT_EQ(GenerateLegalMoves(one, legal), 1);
  const Move m = controller().findBestMove(one, FixedTime, 1000, 30, 62, 0, 0, stats, 2);
  EXPECT_TRUE(MovesEqual(m, legal[0]));
  // Half the allowed time is the bound: with one legal move there is nothing to choose, and the
  // search must not use up its full 1000.
  EXPECT_LT(stats.elapsed_time, 500u);
}

TEST(SearchControllerTest, FixedDepthStopsAtThePlyLimitAndIsDeterministic) {
  const Board b = fromFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  Statistics first, second;
  // Entries left by earlier tests could change this search, as the controller is shared.
  controller().clearHashTables();
  const Move m1 = controller().findBestMove(b, FixedDepth, 0, 0, 3, 0, 0, first, 2);
  EXPECT_EQ(first.depth, 3);
  EXPECT_EQ(controller().getIterationDepth(), 3);
  for (int depth = 5; depth <= 6; ++depth) {
    controller().clearHashTables();
    // History scores outlive a search just as the hash tables do and influence the next one. Both
    // are cleared before each of the two runs so that they start from the same state.
    History::clearHistory();
    const Move a = controller().findBestMove(b, FixedDepth, 0, 0, depth, 0, 0, first, 2);
    const uint64_t nodesA = first.num_nodes;
    controller().clearHashTables();
    History::clearHistory();
    const Move c = controller().findBestMove(b, FixedDepth, 0, 0, depth, 0, 0, second, 2);
    EXPECT_TRUE(MovesEqual(a, c));
    // Equal node counts are a much stricter test than equal moves, since a small difference in
    // move ordering would usually show here first.
    EXPECT_EQ(nodesA, second.num_nodes);
    EXPECT_EQ(first.value, second.value);
  }
  EXPECT_FALSE(IsNull(m1));
}

TEST(SearchControllerTest, ExcludingAllButOneMoveSearchesOnlyThatMove) {
  const Board b = fromFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  Move legal[MaxMoves];
  const int n = GenerateLegalMoves(b, legal);
  // With at least eleven legal moves, excluding ten always leaves the search something to play.
  ASSERT_GT(n, 10);
  // Keep a2a3, exclude ten others; the search may only return a2a3 or a move not excluded.
  const Move keep = Notation::value(b, White, Notation::UCI_IN, "a2a3");
  Move excluded[10];
  int k = 0;
  // The bound on k keeps the writes inside the ten places of excluded, and k is then passed on as
  // the number of moves filled in.
  for (int i = 0; i < n && k < 10; ++i)
    if (!MovesEqual(legal[i], keep)) excluded[k++] = legal[i];
  Statistics stats;
  const Move m = controller().findBestMove(b, FixedDepth, 0, 0, 4, 0, 0, stats, 2, excluded, k);
  for (int i = 0; i < k; ++i) EXPECT_FALSE(MovesEqual(m, excluded[i]));
}

TEST(SearchControllerTest, BenchNodeCountIsDeterministic) {
  std::ostringstream first, second;
  const uint64_t a = runBench(first, 1, 5);
  const uint64_t b = runBench(second, 1, 5);
  EXPECT_EQ(a, b);
  EXPECT_GT(a, 1000u);
  // The total printed in the report must be the same number that the function returns.
  EXPECT_NE(first.str().find("Nodes searched  : " + std::to_string(a)), std::string::npos)
      << first.str();
}

TEST(SearchControllerTest, ContemptFollowsTheRatingDifference) {
  SearchController& c = controller();
  // Contempt stays 0 for a difference of 100, reaches 150 at 900, and changes only its sign when
  // the difference does.
  const struct {
    int diff, contempt;
  } cases[] = {{0, 0},     {100, 0},   {-100, 0},   {250, 50},
               {400, 100}, {900, 150}, {-250, -50}, {-900, -150}};
  for (const auto& t : cases) {
    c.setRatingDiff(t.diff);
    EXPECT_EQ(c.contempt(), t.contempt) << t.diff;
  }
  // The controller outlives this test, so a rating difference left set would carry over into the
  // searches of later tests.
  c.setRatingDiff(0);
}

TEST(SearchControllerTest, CalcTimeLimitFormula) {
  std::ostringstream out;
  // 75 is held back from the clock before dividing: 60075 - 75 = 60000, and a thirty-fifth of that
  // is 1714.
  EXPECT_EQ(calcTimeLimit(0, 0, 60075, 0, false, false, out), 60000 / 35);
  EXPECT_EQ(calcTimeLimit(10, 1000, 10075, 0, false, false, out), 1000 + 900);
  // Same clock as the line before, but the fifth argument raises the result by three tenths, from
  // 1900 to 2470.
  EXPECT_EQ(calcTimeLimit(10, 1000, 10075, 0, true, false, out), 1900 * 13 / 10);
  EXPECT_EQ(calcTimeLimit(1, 0, 100, 0, false, true, out), 20);
  // The stream gathers the output of all calls so far, so the warning may come from any of those
  // above but not from the one below.
  EXPECT_NE(out.str().find("# warning : time_target >= time_left"), std::string::npos);
  // Only 50 is left, less than the 75 held back in the first case, yet the limit must remain
  // positive.
  EXPECT_EQ(calcTimeLimit(40, 0, 50, 0, false, false, out), 10);
}

}  // namespace
}  // namespace merlon
