// search_uci_test.cpp: a small UCI client driving the real merlon binary over pipes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "search_support.h"
#include "uci_process.h"

namespace merlon {
namespace {

using ucitest::enginePath;
using ucitest::EngineProcess;

// Skipping in SetUp keeps the test body from running, so an unbuilt binary counts as a skip, not a
// failure. Each test then starts its own engine process.
struct UciFixture : ::testing::Test {
  void SetUp() override {
    if (!std::filesystem::exists(enginePath()))
      GTEST_SKIP() << "merlon binary not built: " << enginePath();
  }
};

TEST_F(UciFixture, HandshakeSearchStopAndQuit) {
  EngineProcess engine(enginePath());
  ASSERT_TRUE(engine.started());
  engine.send("uci");
  // readLine makes this the very first line of output, while waitFor below discards whatever
  // precedes its prefix.
  EXPECT_EQ(engine.readLine(5000), "id name Merlon");
  EXPECT_EQ(engine.waitFor("uciok", 5000), "uciok");
  engine.send("setoption name Hash value 16");
  engine.send("isready");
  EXPECT_EQ(engine.waitFor("readyok", 5000), "readyok");
  engine.send("ucinewgame");
  engine.send("position startpos moves e2e4 e7e5");
  engine.send("go depth 4");
  const std::string best = engine.waitFor("bestmove", 20000);
  ASSERT_EQ(best.rfind("bestmove ", 0), 0u) << best;

  // An infinite search answers only after "stop", and promptly.
  engine.send("position startpos");
  engine.send("go infinite");
  // Here the timeout is the pass: 300 ms go by without a move.
  EXPECT_EQ(engine.waitFor("bestmove", 300), "<timeout>");
  // The engine must answer while still searching. A move sent before readyok would be discarded
  // here, and the wait after "stop" would then fail.
  engine.send("isready");
  EXPECT_EQ(engine.waitFor("readyok", 5000), "readyok");
  const auto stopAt = std::chrono::steady_clock::now();
  engine.send("stop");
  const std::string stopped = engine.waitFor("bestmove", 5000);
  EXPECT_EQ(stopped.rfind("bestmove ", 0), 0u) << stopped;
  EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(2));

  engine.send("quit");
  // exitCode gives -2 if the process is still running at the deadline and -1 if a signal ended it,
  // so 0 means a normal exit.
  EXPECT_EQ(engine.exitCode(5000), 0);
}

TEST_F(UciFixture, LongMoveListsTimeLimitsAndPerft) {
  Board end;
  const auto moves = searchtest::randomGame(7, 100, end);
  // A random game stops early at mate or stalemate. The full 100 plies also leave White to move,
  // with a legal reply to find.
  ASSERT_EQ(moves.size(), 100u) << "pick a seed whose random game lasts 100 plies";
  std::string position = "position startpos moves";
  for (const auto& m : moves) position += " " + m;
  EngineProcess engine(enginePath());
  ASSERT_TRUE(engine.started());
  engine.send(position);
  engine.send("go wtime 3000 btime 3000 winc 0 binc 0 movestogo 20");
  const std::string best = engine.waitFor("bestmove", 10000);
  ASSERT_EQ(best.rfind("bestmove ", 0), 0u) << best;
  // Cuts out the move alone: in "bestmove e2e4 ponder e7e5" the next space is at 13, so 4
  // characters are taken. Without a second space the count is huge and substr stops at the end of
  // the line.
  const std::string text = best.substr(9, best.find(' ', 9) - 9);
  EXPECT_TRUE(searchtest::legalMoves(end).count(text)) << text << " in " << searchtest::fenOf(end);

  engine.send("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
  engine.send("go movetime 500");
  EXPECT_EQ(engine.waitFor("bestmove", 5000).substr(0, 13), "bestmove d1d8");
  // No new position is sent, so this searches the same mate-in-one position under a node limit.
  engine.send("go nodes 5000");
  EXPECT_EQ(engine.waitFor("bestmove", 5000).substr(0, 9), "bestmove ");

  engine.send("position startpos");
  engine.send("go perft 3");
  // 8902 is the well-known count of three-ply move sequences from the starting position.
  EXPECT_EQ(engine.waitFor("Nodes searched", 10000), "Nodes searched: 8902");
  engine.send("quit");
  EXPECT_EQ(engine.exitCode(5000), 0);
}

}  // namespace
}  // namespace merlon
