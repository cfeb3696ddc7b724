// search_threads_test.cpp: searches with helper threads at split points; run under ThreadSanitizer
// in CI.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/controller.h"
#include "engine/options.h"
#include "search_support.h"

namespace merlon {
namespace {

using searchtest::boardFrom;

// Gives each test its own four-thread controller whose output goes to a string stream. The tests
// run fixed-depth, clocked and interrupted searches through it and judge the returned move
// together with the statistics that the search fills in.
struct ThreadsFixture : ::testing::Test {
  void SetUp() override {
    controller.setOutput(sink);
    controller.setThreadCount(4);
  }
  // Declared before the controller so that it is destroyed after it, since members are destroyed
  // in reverse order.
  std::ostringstream sink;
  SearchController controller;
};

TEST_F(ThreadsFixture, SplitSearchReturnsLegalMovesAndFindsMates) {
  const struct {
    const char* fen;
    int depth;
    int value;  // at least this score; 0: any
  } cases[] = {
      {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8", 8, 0},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 7, 0},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 6, 9999},
      // The first mate score ends the search, here a mate in three before the mate in two.
      {"3N1K2/B7/4P3/1Nrpk1P1/1Qn1P3/6P1/2P2P2/8 w - - 0 1", 8, 9995},
  };
  for (const auto& c : cases) {
    const Board b = boardFrom(c.fen);
    Statistics stats;
    const Move m = controller.findBestMove(b, FixedDepth, 0, 0, c.depth, 0, 0, stats, 0);
    EXPECT_TRUE(searchtest::legalMoves(b).count(Notation::image(b, m, Notation::UCI_OUT))) << c.fen;
    // Mate scores drop by two per extra move: 9999 is mate in one, 9997 in two, 9995 in three. The
    // last case's floor of 9995 therefore accepts either mate.
    if (c.value) {
      EXPECT_GE(stats.value, c.value) << c.fen;
    }
    EXPECT_GT(stats.num_nodes, 0u);
  }
}

TEST_F(ThreadsFixture, ThreadCountChangesBetweenSearches) {
  const Board b = boardFrom("2r3k1/pp3ppp/4p3/3pP3/3P1P2/1P1Q2P1/P5KP/2q5 w - - 0 1");
  // Goes both down and up on one controller, so helpers must be dropped and added again between
  // searches.
  for (int n : {4, 1, 3, 2, 1}) {
    controller.setThreadCount(n);
    EXPECT_EQ(controller.threadCount(), n);
    Statistics stats;
    const Move m = controller.findBestMove(b, FixedDepth, 0, 0, 7, 0, 0, stats, 0);
    EXPECT_FALSE(IsNull(m)) << n;
  }
}

TEST_F(ThreadsFixture, TerminateFromAnotherThreadStopsAllHelpers) {
  const Board b = boardFrom("r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1");
  Statistics stats;
  // The stop has to come from a second thread because findBestMove blocks this one until the
  // search ends.
  std::thread stopper([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    controller.terminateNow();
  });
  const auto start = std::chrono::steady_clock::now();
  const Move m = controller.findBestMove(b, TimeLimit, INFINITE_TIME, 0, 62, 0, 1, stats, 0);
  // Joined before any check, as a std::thread destroyed while still joinable would terminate the
  // program.
  stopper.join();
  EXPECT_FALSE(IsNull(m));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(controller.wasTerminated());
  // The next search runs normally after the stop.
  Statistics again;
  EXPECT_FALSE(IsNull(controller.findBestMove(b, FixedTime, 100, 0, 62, 0, 0, again, 0)));
  EXPECT_GT(again.depth, 0);
}

}  // namespace
}  // namespace merlon
