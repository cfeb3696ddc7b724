// search_endgame_test.cpp: the KPK bitbase against the Gaviota tables, tablebase scores in the
// search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/controller.h"
#include "engine/gaviota.h"
#include "engine/kpk.h"
#include "engine/options.h"
#include "engine/scoring.h"
#include "search_support.h"

#ifndef GAVIOTA_TB_DIR
// Lets the file compile when the build does not pass a table directory.
#define GAVIOTA_TB_DIR ""
#endif

namespace merlon {
namespace {

using searchtest::boardFrom;

// The tables are loaded once for the whole suite, and men carries the result to each test. It
// stays 0 when the directory does not exist, and SetUp then skips the test before its body runs.
struct GaviotaFixture : ::testing::Test {
  static void SetUpTestSuite() {
    if (std::filesystem::exists(GAVIOTA_TB_DIR))
      men = GaviotaTb::initTB(GAVIOTA_TB_DIR, "cp4", 8 << 20);
  }
  static void TearDownTestSuite() { GaviotaTb::freeTB(); }
  void SetUp() override {
    if (men < 3) GTEST_SKIP() << "Gaviota 3-man tables not installed";
  }
  static int men;
};
// A static data member that is not inline needs this one definition outside the class.
int GaviotaFixture::men = 0;

// Writes the board field of a FEN from rank 8 down to rank 1, with runs of empty squares as
// digits. Squares count from a1 = 0 along the ranks, so 44, 36 and 60 (e6, e5, e8) give
// 4k3/8/4K3/4P3/8/8/8/8. The three squares must differ, or a later piece overwrites an earlier
// one.
std::string placement(Square wk, Square wp, Square bk) {
  char grid[64];
  for (char& c : grid) c = 0;
  grid[wk] = 'K';
  grid[wp] = 'P';
  grid[bk] = 'k';
  std::string out;
  for (int r = 7; r >= 0; --r) {
    int empty = 0;
    for (int f = 0; f < 8; ++f) {
      const char c = grid[r * 8 + f];
      if (!c) {
        ++empty;
        continue;
      }
      if (empty) out += char('0' + empty);
      empty = 0;
      out += c;
    }
    // A run that reaches the h-file has no piece after it to write it out, so it is added here.
    if (empty) out += char('0' + empty);
    if (r) out += '/';
  }
  return out;
}

TEST_F(GaviotaFixture, KpkBitbaseAgreesWithGaviotaOnEveryPosition) {
  int compared = 0, disagreements = 0;
  // Squares 8 to 55 are ranks 2 to 7, the only ones where a pawn can stand.
  for (Square pawn = 8; pawn < 56; ++pawn)
    for (Square wk = 0; wk < 64; ++wk)
      for (Square bk = 0; bk < 64; ++bk) {
        if (wk == bk || wk == pawn || bk == pawn) continue;
        // Kings on touching squares can never occur in a legal position.
        if (std::max(std::abs(FileOf(wk) - FileOf(bk)), std::abs(RankOf(wk) - RankOf(bk))) <= 1)
          continue;
        for (int stm = 0; stm < 2; ++stm) {
          // White to move with the black king attacked by the pawn is not a position.
          const bool blackInCheck =
              RankOf(bk) == RankOf(pawn) + 1 && std::abs(FileOf(bk) - FileOf(pawn)) == 1;
          if (stm == 0 && blackInCheck) continue;
          Board b;
          if (!BoardIO::readFEN(b, placement(wk, pawn, bk) + (stm ? " b - -" : " w - -"))) continue;
          int score = 0;
          ASSERT_TRUE(GaviotaTb::probe_tb(b, score, 0, true));
          // The tablebase scores for the side to move, so White has won when the score is positive
          // with White to move or negative with Black to move.
          const bool tbWon = stm == 0 ? score > 0 : score < 0;
          const bool ours = KPK::lookupBitbase(wk, pawn, bk, White, ColorType(stm)) != 0;
          if (tbWon != ours && ++disagreements <= 5)
            ADD_FAILURE() << placement(wk, pawn, bk) << (stm ? " b" : " w") << " tablebase "
                          << score;
          ++compared;
        }
      }
  EXPECT_EQ(disagreements, 0);
  // The loops visit at most 48 x 64 x 64 x 2 = 393216 combinations. The floor catches a run in
  // which the skips above threw out too many, which would make zero disagreements mean little.
  EXPECT_GT(compared, 300000);
  // A black pawn uses the mirrored table.
  EXPECT_EQ(KPK::lookupBitbase(Flip(MakeSquare(4, 5)), Flip(MakeSquare(4, 4)),
                               Flip(MakeSquare(4, 7)), Black, Black),
            KPK::lookupBitbase(MakeSquare(4, 5), MakeSquare(4, 4), MakeSquare(4, 7), White, White));
}

TEST_F(GaviotaFixture, ProbeGivesTheDistanceToMate) {
  int score = 0;
  // King and rook against king, mate in one: Rh8#.
  ASSERT_TRUE(GaviotaTb::probe_tb(boardFrom("3k4/8/3K4/8/8/8/8/7R w - - 0 1"), score, 0, true));
  EXPECT_EQ(score, 9999);
  // The third argument is taken off the mate score: the same mate in one gives 9999 at 0 and 9999
  // - 3 = 9996 at 3. Mates found nearer the root thus score higher.
  ASSERT_TRUE(GaviotaTb::probe_tb(boardFrom("3k4/8/3K4/8/8/8/8/7R w - - 0 1"), score, 3, true));
  EXPECT_EQ(score, 9996);
  // The same from the losing side.
  ASSERT_TRUE(GaviotaTb::probe_tb(boardFrom("3k4/8/3K4/8/8/8/8/6R1 b - - 0 1"), score, 0, true));
  EXPECT_LT(score, -9900);
  // The king in front of the pawn holds this one, so the probe must return exactly 0.
  ASSERT_TRUE(GaviotaTb::probe_tb(boardFrom("8/8/8/8/8/4k3/4P3/4K3 b - - 0 1"), score, 0, true));
  EXPECT_EQ(score, 0);
}

TEST_F(GaviotaFixture, SearchWithTablebasesReturnsTheTablebaseScore) {
  // options is global and shared with the other tests, so a copy is kept here and written back in
  // the last line.
  const Options saved = options;
  options.search.use_tablebases = true;
  EGTBMenCount = men;
  SearchController controller;
  std::ostringstream sink;
  controller.setOutput(sink);
  Statistics stats;
  const Board b = boardFrom("8/8/8/4k3/8/8/8/K6R w - - 0 1");  // KRK, mate in 16 or so
  int tb = 0;
  ASSERT_TRUE(GaviotaTb::probe_tb(b, tb, 0, true));
  const Move m = controller.findBestMove(b, FixedDepth, 0, 0, 4, 0, 0, stats, 0);
  EXPECT_FALSE(IsNull(m));
  // A search of depth 4 cannot see a mate this far away by itself. Matching the direct probe
  // exactly shows that the table's distance to mate came through unchanged.
  EXPECT_EQ(stats.value, tb);
  EXPECT_GT(stats.tb_hits, 0u);
  EGTBMenCount = 0;
  options = saved;
}

// A plain TEST without the fixture, so these positions are checked even where the Gaviota tables
// are not installed. MakeSquare takes file then rank, both from 0, so (4, 5) is e6.
TEST(KpkTest, KnownPositions) {
  const struct {
    Square wk, wp, bk;
    ColorType stm;
    bool won;
  } cases[] = {
      {MakeSquare(4, 5), MakeSquare(4, 4), MakeSquare(4, 7), Black,
       true},  // Ke6 Pe5 ke8, Black to move
      {MakeSquare(7, 0), MakeSquare(0, 1), MakeSquare(1, 6), White,
       false},  // Kh1 Pa2 kb7: the corner is reached
      {MakeSquare(0, 5), MakeSquare(0, 4), MakeSquare(0, 7), White,
       false},  // rook pawn, king in front
      {MakeSquare(6, 6), MakeSquare(1, 5), MakeSquare(7, 0), Black, true},  // runaway pawn
  };
  for (const auto& c : cases)
    EXPECT_EQ(KPK::lookupBitbase(c.wk, c.wp, c.bk, White, c.stm) != 0, c.won)
        << c.wk << " " << c.wp << " " << c.bk;
  EXPECT_EQ(Scoring::tryBitbase(boardFrom("8/8/8/8/8/4k3/4P3/4K3 b - - 0 1")), 0);
  // This is the first position of the list above, a win for White, yet the result is -10001. The
  // same value comes back for the start position, so it means "no draw found here" and says
  // nothing about who is winning.
  EXPECT_EQ(Scoring::tryBitbase(boardFrom("4k3/8/4K3/4P3/8/8/8/8 b - - 0 1")), -10001);
  EXPECT_EQ(Scoring::tryBitbase(Board()), -10001);
}

}  // namespace
}  // namespace merlon
