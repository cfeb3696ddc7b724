// search_mate_test.cpp: the search keeps composed mates in view: root windows, mate bounds, pass
// reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/boardhash.h"
#include "engine/controller.h"
#include "engine/hash.h"
#include "engine/history.h"
#include "engine/notation.h"
#include "engine/search.h"
#include "search_support.h"

namespace merlon {
namespace {

using searchtest::boardFrom;
using searchtest::legalMoves;

SearchController& controller() {
  static SearchController c;
  return c;
}

std::string uciText(const Board& b, Move m) {
  return Notation::image(b, m, Notation::UCI_OUT);
}

struct ProblemCase {
  const char* id;
  const char* fen;
  const char* key;  // UCI notation
};

// Two-movers from the bench collection whose quiet key comes late in the root list. At
// iterations 1-3 the later root moves must be searched with the pass's alpha: when the risen
// alpha was used instead, the window was a null window, Black's defences were searched as
// null-window nodes and pruned, and these keys were not found at depth 3. (Problems whose key
// comes up at depth 3 only while the evaluation happens to order it early do not belong here.)
TEST(MateSearchTest, EarlyIterationsFindQuietKeysOfTwoMovers) {
  const ProblemCase cases[] = {
      {"loyd-0067", "3B1n2/KPpq1nN1/3p4/1B1p4/2pkp3/1R1NpR2/2PP3Q/2b2b2 w - - 0 1", "h2d6"},
      {"loyd-0099", "2n1K3/8/4N3/3pNb2/4k3/3pbp2/8/Q7 w - - 0 1", "e5f7"},
      {"loyd-0101", "4brrb/8/2p4P/7Q/3p1kpP/3P1pN1/5K2/8 w - - 0 1", "h5c5"},
  };
  for (const auto& c : cases) {
    controller().clearHashTables();
    History::clearHistory();
    const Board b = boardFrom(c.fen);
    Statistics stats;
    const Move m = controller().findBestMove(b, FixedDepth, 0, 0, 3, 0, 0, stats, 0);
    EXPECT_EQ(uciText(b, m), c.key) << c.id;
    EXPECT_EQ(stats.value, 9997) << c.id << ": mate in two is 3 plies";
  }
}

// A shallow mate-range bound from the table must not stand in for the static evaluation: the
// static null move would return "mate minus a margin", a mate distance no line has.
TEST(MateSearchTest, ShallowMateBoundIsNotUsedAsTheEvaluation) {
  const struct {
    const char* id;
    const char* fen;
    int depth;  // quarter plies, within the static null move's reach and below the null move's
  } cases[] = {
      {"baird-0018", "3K2B1/5R2/1p1k3p/3b4/4P3/P1p5/1BR3Q1/8 w - - 0 1", 3},
      {"loyd-0041", "1B3n2/7n/P1k5/R1PN1Q2/7q/8/1pR3P1/1K1B4 w - - 0 1", 4},
      {"loyd-0101", "4brrb/8/2p4P/7Q/3p1kpP/3P1pN1/5K2/8 w - - 0 1", 7},
  };
  for (const auto& c : cases) {
    controller().clearHashTables();
    History::clearHistory();
    const Board b = boardFrom(c.fen);
    RootSearch search(controller(), controller().hashTable());
    search.init(b);
    // True for these positions: White mates in 3 plies; stored as found by a shallow search.
    const int mateIn2 = MateScore - 3;
    controller().hashTable().storeHash(b.hashCode() ^ BoardHash::rep_codes[0], 0,
                                       controller().age(), HashEntry::LowerBound, mateIn2, NoValue,
                                       0, NullMove);
    const int v = search.search(-1, 0, 0, c.depth);
    EXPECT_TRUE(!IsMateScore(v) || v == mateIn2)
        << c.id << ": " << v << " is no mate distance of this position";
  }
}

// Mate scores live in the table relative to their node; a bound cuts off and returns only after
// conversion back by the ply, or a mate two plies down would be claimed as found here.
TEST(MateSearchTest, TableMateBoundsAreConvertedByThePly) {
  const struct {
    const char* what;
    const char* fen;
    HashEntry::ValueType type;
    int stored;  // relative to the position
    int alpha;   // null window (alpha, alpha + 1) at ply 2
    int expected;
  } cases[] = {
      {"baird-0018, White mates in 3 plies", "3K2B1/5R2/1p1k3p/3b4/4P3/P1p5/1BR3Q1/8 w - - 0 1",
       HashEntry::LowerBound, MateScore - 3, MateScore - 6, MateScore - 5},
      {"baird-0018 after the key, Black is mated in 2 plies",
       "3K2B1/5R2/1p1k3p/3b4/4P3/P1p5/1BRQ4/8 b - - 1 1", HashEntry::UpperBound, 2 - MateScore,
       4 - MateScore, 4 - MateScore},
  };
  for (const auto& c : cases) {
    controller().clearHashTables();
    const Board b = boardFrom(c.fen);
    RootSearch search(controller(), controller().hashTable());
    search.init(b);
    controller().hashTable().storeHash(b.hashCode() ^ BoardHash::rep_codes[0], 40,
                                       controller().age(), c.type, c.stored, NoValue, 0, NullMove);
    EXPECT_EQ(search.search(c.alpha, c.alpha + 1, 2, 8), c.expected) << c.what;
  }
}

// Quiescence prunes a capture far below alpha only when it takes a pawn or leaves the opponent
// two pieces besides king and pawns. Qxd8 is mate in each position; it strips Black to one
// piece in the first (and in its mirror) and must be searched, while in the last Black keeps
// two and the capture is pruned as a material margin says.
TEST(MateSearchTest, QuiescenceSearchesCapturesThatLeaveOnePiece) {
  const std::string leavesOne = "1n1r2k1/5ppp/8/8/8/8/5PPP/3Q2K1 w - - 0 1";
  const struct {
    std::string fen;
    bool searched;
  } cases[] = {
      {leavesOne, true},
      {searchtest::mirrorFen(leavesOne), true},
      {"bn1r2k1/5ppp/8/8/8/8/5PPP/3Q2K1 w - - 0 1", false},
  };
  for (const auto& c : cases) {
    controller().clearHashTables();
    const Board b = boardFrom(c.fen);
    RootSearch search(controller(), controller().hashTable());
    search.init(b);
    const int alpha = 2000;  // far above the material balance
    const int v = search.quiesce(alpha, alpha + 1, 0, 0);
    if (c.searched)
      EXPECT_EQ(v, MateScore - 1) << c.fen;
    else
      EXPECT_LE(v, alpha) << c.fen;
  }
}

// The pass callback is told about a completed iteration with that iteration's depth.
TEST(MateSearchTest, PassCallbackSeesTheCompletedIteration) {
  const Board b = boardFrom("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8");
  std::vector<int> depths;
  controller().setPassCallback([&](const Statistics& s) {
    depths.push_back(s.depth);
    return s.depth >= 3;
  });
  Statistics stats;
  controller().findBestMove(b, FixedDepth, 0, 0, 5, 0, 0, stats, 0);
  controller().setPassCallback(nullptr);
  EXPECT_EQ(depths, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(stats.depth, 3);
}

// Whether the side to move can mate at once, by trying every legal move.
bool canMateAtOnce(const Board& b) {
  Move moves[MaxMoves], replies[MaxMoves];
  const int n = GenerateLegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    Board after(b);
    after.doMove(moves[i]);
    if (GenerateLegalMoves(after, replies) == 0 && after.checkStatus() == InCheck) return true;
  }
  return false;
}

// Wrong White tries of catalogue puzzles, Black to move, each with a defence that does not allow
// mate in one. Black's reply allowed it through three faults: the static null move answered at
// the reply's node before White's mate was looked at (day 119, Black at -3782); a move scored 22
// in one pass and mate in the next pass of the same depth was played when the time ran out
// between them (day 1); "terminating, low score" ended the search on a mate bound (day 74). The
// reply must defend at every depth and at the game's own call; the limits are depths, which do
// not depend on the machine's load, and the game's 170 ms.
TEST(MateSearchTest, BlackNeverAllowsMateInOneWhenADefenceExists) {
  const struct {
    const char* name;
    const char* fen;  // after White's try
  } cases[] = {
      {"day 119 after a5b4", "8/Np6/1r1R4/3n2Pb/1B1kp3/1PR5/2P1P1pQ/4K1N1 b - - 0 1"},
      {"day 1 after g3f4", "rnbqkbn1/ppppp3/7r/6pp/3P1B2/3BP3/PPP2PPP/RN1QK1NR b - - 0 1"},
      {"day 74 after b4a2", "8/8/1p1pp1K1/1Rb3N1/3k1p2/2pP1p2/N1Q2P1n/8 b - - 0 1"},
  };
  for (const auto& c : cases) {
    const Board b = boardFrom(c.fen);
    for (int depth : {1, 2, 3, 6, 9, 0}) {
      controller().clearHashTables();
      History::clearHistory();
      Statistics stats;
      const Move m = depth ? controller().findBestMove(b, FixedDepth, 0, 0, depth, 0, 0, stats, 0)
                           : controller().findBestMove(b, FixedTime, 170, 30, 62, 0, 1, stats, 2);
      ASSERT_FALSE(IsNull(m)) << c.name;
      ASSERT_TRUE(legalMoves(b).count(uciText(b, m))) << c.name;
      Board after(b);
      after.doMove(m);
      EXPECT_FALSE(canMateAtOnce(after))
          << c.name << (depth ? " at depth " + std::to_string(depth) : " at 170 ms") << " played "
          << uciText(b, m);
    }
  }
}

// Moves the caller excluded do not count as defences: with only a losing move allowed (UCI
// searchmoves), that move is searched and played rather than the root reported as mated.
TEST(MateSearchTest, AnAllowedMoveIsPlayedEvenIfItAllowsMateInOne) {
  const Board b =
      boardFrom("8/Np6/1r1R4/3n2Pb/1B1kp3/1PR5/2P1P1pQ/4K1N1 b - - 0 1");  // day 119 after a5b4
  Move legal[MaxMoves], excludes[MaxMoves];
  const int n = GenerateLegalMoves(b, legal);
  int numExcludes = 0;
  for (int i = 0; i < n; ++i)
    if (uciText(b, legal[i]) != "e4e3") excludes[numExcludes++] = legal[i];
  ASSERT_EQ(numExcludes, n - 1);
  controller().clearHashTables();
  Statistics stats;
  const Move m =
      controller().findBestMove(b, FixedDepth, 0, 0, 4, 0, 0, stats, 0, excludes, numExcludes);
  EXPECT_EQ(uciText(b, m), "e4e3");
  EXPECT_EQ(stats.state, Statistics::Normal);
  EXPECT_EQ(stats.value, 2 - MateScore);
}

// When every move allows mate in one the search still plays one of them, and says it is mated.
TEST(MateSearchTest, EveryMoveAllowingMateStillGivesAMove) {
  // Black's king in the corner held by White's king: Kh7 and both pawn moves allow Rh1 mate.
  const Board b = boardFrom("7k/p4K2/8/8/8/8/8/R7 b - - 0 1");
  controller().clearHashTables();
  Statistics stats;
  const Move m = controller().findBestMove(b, FixedDepth, 0, 0, 4, 0, 0, stats, 0);
  ASSERT_FALSE(IsNull(m));
  EXPECT_EQ(stats.value, 2 - MateScore) << "mated two plies on, played " << uciText(b, m);
}

// Two-movers where a mate in three showed first, at a shallow depth, and ended the search there
// (a bound at the mate range ended it too): the search goes on until no shorter mate can exist
// at the depth searched, and returns the key of the mate in two.
TEST(MateSearchTest, FixedDepthReturnsTheShortestMate) {
  const ProblemCase cases[] = {
      {"baird-0001", "3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - - 0 1", "b5d6"},
      {"baird-0005", "B2R3B/3P4/2n1bn2/1N1k4/6p1/1PP1R1P1/2Q5/1K6 w - - 0 1", "c2f2"},
      {"baird-0017", "K7/2pQ2p1/2Pn2P1/R1n4B/2p1k1N1/2P1P3/3R3P/1N6 w - - 0 1", "d2e2"},
  };
  for (const auto& c : cases) {
    controller().clearHashTables();
    History::clearHistory();
    const Board b = boardFrom(c.fen);
    Statistics stats;
    const Move m = controller().findBestMove(b, FixedDepth, 0, 0, 9, 0, 0, stats, 0);
    EXPECT_EQ(uciText(b, m), c.key) << c.id;
    EXPECT_EQ(stats.value, MateScore - 3) << c.id;
  }
}

// Quiet keys that showed their mate only at depth 7 or 8: the root reduced them, and razoring
// two and three plies from the horizon hid the mate threat against Black's lost position.
TEST(MateSearchTest, QuietKeysShowTheirMateEarlier) {
  const struct {
    ProblemCase problem;
    int depth;
  } rows[] = {
      {{"baird-0073", "8/2pB4/8/2Pk2K1/3BRP2/3n2pR/3NN3/1n6 w - - 0 1", "d4g1"}, 5},
      {{"loyd-0038", "8/8/8/3p4/3R4/K1p5/1pN4R/1kb4Q w - - 0 1", "h2h8"}, 5},
      {{"loyd-0087", "8/1B2p2R/6N1/4Pkb1/8/2N5/8/3K2R1 w - - 0 1", "b7g2"}, 6},
  };
  for (const auto& row : rows) {
    const ProblemCase& c = row.problem;
    controller().clearHashTables();
    History::clearHistory();
    const Board b = boardFrom(c.fen);
    Statistics stats;
    const Move m = controller().findBestMove(b, FixedDepth, 0, 0, row.depth, 0, 0, stats, 0);
    EXPECT_EQ(uciText(b, m), c.key) << c.id;
    EXPECT_EQ(stats.value, MateScore - 3) << c.id;
  }
}

// The reported line is the line the score stands for: played out, a mate in two ends in mate on
// its third move, each move legal where it is played. The node's own line slot once served as
// scratch for the move being tried, so that lines ended in whatever move a node tried last.
TEST(MateSearchTest, PrincipalVariationOfAMateInTwoEndsInMate) {
  const ProblemCase cases[] = {
      {"baird-0004", "8/Np6/1r1R4/B2n2Pb/1p1kp3/1PR5/2P1P1pQ/4K1N1 w - - 0 1", "e1d1"},
      {"baird-0006", "2B2Q2/3N4/1p3p2/1p1knR2/1P6/2P5/1K3P2/8 w - - 0 1", "f8d8"},
      {"baird-0011", "8/3K3B/p1P1P1R1/P2k1rR1/pn6/B4N2/3P2P1/1NQ5 w - - 0 1", "c1f1"},
  };
  for (const auto& c : cases) {
    controller().clearHashTables();
    History::clearHistory();
    Board b = boardFrom(c.fen);
    Statistics stats;
    controller().findBestMove(b, FixedDepth, 0, 0, 5, 0, 0, stats, 0);
    ASSERT_EQ(stats.value, 9997) << c.id;
    int n = 0;
    for (; n < 3 && !IsNull(stats.best_line[n]); ++n) {
      const Move m = stats.best_line[n];
      ASSERT_TRUE(legalMoves(b).count(uciText(b, m)))
          << c.id << ": move " << n + 1 << " of the line is not legal";
      b.doMove(m);
    }
    ASSERT_EQ(n, 3) << c.id;
    EXPECT_EQ(b.checkStatus(), InCheck) << c.id;
    EXPECT_TRUE(legalMoves(b).empty()) << c.id << ": the line does not end in mate";
  }
}

}  // namespace
}  // namespace merlon
