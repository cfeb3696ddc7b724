// uci_edge_test.cpp: hostile and unusual UCI input through the real binary: limits, clocks,
// options, positions, repetitions and the move counters.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "uci_process.h"

namespace merlon {
namespace {

using ucitest::enginePath;
using ucitest::EngineProcess;
using ucitest::SanitizerSlowdown;

struct UciEdge : ::testing::Test {
  void SetUp() override {
    if (!std::filesystem::exists(enginePath()))
      GTEST_SKIP() << "merlon binary not built: " << enginePath();
  }
};

// Reads lines until "bestmove"; keeps every line so a case can look for an info line too.
struct Answer {
  std::string best;  // the move, or "<timeout>"
  std::vector<std::string> lines;
  long ms = 0;
  bool has(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

Answer goAndWait(EngineProcess& engine, const std::string& go, int ms) {
  Answer a;
  const auto start = std::chrono::steady_clock::now();
  engine.send(go);
  for (;;) {
    const std::string line = engine.readLine(ms);
    if (line == "<timeout>" || line == "<eof>") {
      a.best = line;
      break;
    }
    a.lines.push_back(line);
    if (line.rfind("bestmove ", 0) == 0) {
      a.best = line.substr(9, line.find(' ', 9) - 9);
      break;
    }
  }
  a.ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count());
  return a;
}

// Every limit given ends the search, the first one reached first; none is read as "no limit".
// `within` is far above the limit and far below the old behaviour (searches of 10 s and more,
// or none that ended at all).
TEST_F(UciEdge, EveryLimitEndsTheSearch) {
  struct Case {
    const char* position;
    const char* go;
    int within;                   // ms
    std::set<std::string> moves;  // empty: any legal answer
    const char* info;             // a line that must be printed, or nullptr
  };
  const char* start = "position startpos";
  const char* black = "position startpos moves e2e4";
  const char* mateIn1 = "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
  const std::vector<Case> cases = {
      {start, "go depth 20 movetime 300", 3000, {}, nullptr},
      {start, "go depth 30 wtime 1000 btime 1000", 3000, {}, nullptr},
      {start, "go movetime 300 nodes 2000", 3000, {}, nullptr},
      {start, "go depth -1", 3000, {}, "info string go depth -1 clamped to 1"},
      {start, "go movetime 0", 3000, {}, "info string go movetime 0 clamped to 1"},
      {start, "go nodes 0", 3000, {}, "info string go nodes 0 clamped to 1"},
      {start, "go depth banana", 3000, {}, "info string go depth needs a number"},
      // A clock for White only, Black to move: Black has no time, so it moves at once.
      {black, "go wtime 1000 winc 100", 3000, {}, nullptr},
      {black, "go wtime -5000 btime -100", 3000, {}, "info string go btime -100 clamped to 0"},
      {black, "go btime 99999999999999999999", 3000, {}, "info string go btime needs a number"},
      {mateIn1, "go mate 1", 5000, {"d1d8"}, "score mate 1"},
      {start, "go mate 3", 20000, {}, nullptr},
      // searchmoves: the mate is left out, so it may not be played.
      {mateIn1, "go depth 6 searchmoves g1f1 h2h3", 5000, {"g1f1", "h2h3"}, nullptr},
      {mateIn1, "go searchmoves h2h4 movetime 200", 5000, {"h2h4"}, nullptr},
      {mateIn1, "go depth 3 searchmoves d1d9 h2h3", 5000, {"h2h3"}, "not a legal move: d1d9"},
  };
  EngineProcess engine(enginePath());
  ASSERT_TRUE(engine.started());
  engine.send("setoption name OwnBook value false");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.position) + " / " + c.go);
    engine.send(c.position);
    const int within = c.within * SanitizerSlowdown;
    const Answer a = goAndWait(engine, c.go, within);
    ASSERT_NE(a.best, "<timeout>");
    ASSERT_NE(a.best, "<eof>");
    EXPECT_NE(a.best, "0000");
    EXPECT_LT(a.ms, within);
    if (!c.moves.empty()) {
      EXPECT_TRUE(c.moves.count(a.best)) << a.best;
    }
    if (c.info) {
      EXPECT_TRUE(a.has(c.info)) << "missing: " << c.info;
    }
  }
  engine.send("quit");
  EXPECT_EQ(engine.exitCode(5000), 0);
}

// A position no game can reach is refused with a word and the previous one kept; `d` shows
// which position holds, with its real move counters.
TEST_F(UciEdge, PositionsAreCheckedAndCountersKept) {
  struct Case {
    const char* command;
    const char* shown;  // what `d` prints afterwards
    bool refused;
  };
  const char* kept = "3k4/8/8/8/8/8/4R3/4K3 w - - 4 41";
  const std::vector<Case> cases = {
      {"position startpos moves e2e4 e7e5 g1f3",
       "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2", false},
      {"position fen 4k3/8/8/8/8/8/4R3/4K3 b - - 3 40 moves e8d8", kept, false},
      {"position fen 3k4/8/8/8/8/8/4R3 w - - 0 1", kept, true},      // seven ranks
      {"position fen 3k4/8/8/8/8/8/4R3/8/8 w - - 0 1", kept, true},  // nine ranks
      {"position fen 3k4/8/8/8/8/8/4R3/4K2 w - - 0 1", kept, true},  // a short rank
      {"position fen 8/8/8/8/8/8/4R3/8 w - - 0 1", kept, true},      // no kings
      {"position fen 3k4/8/8/8/8/8/4R3/8 w - - 0 1", kept, true},    // no White king
      {"position fen 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", kept, true},  // Black, not to move, in check
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e4",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", false},
      {"position fen 8/8/8/8/8/8/8/8 b - - 0 1",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", true},
  };
  EngineProcess engine(enginePath());
  ASSERT_TRUE(engine.started());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    engine.send(c.command);
    engine.send("d");
    engine.send("isready");
    std::vector<std::string> lines;
    for (std::string l = engine.readLine(5000); l != "readyok"; l = engine.readLine(5000)) {
      ASSERT_NE(l, "<timeout>");
      lines.push_back(l);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.shown);
    const bool said = lines.size() >= 2 && lines.front().rfind("info string bad fen", 0) == 0;
    EXPECT_EQ(said, c.refused) << lines.front();
  }
}

// After a threefold repetition the engine still searches: a queen left hanging is taken
// rather than the first legal move played unsearched.
TEST_F(UciEdge, SearchesAfterThreefoldRepetition) {
  EngineProcess engine(enginePath());
  ASSERT_TRUE(engine.started());
  engine.send("setoption name OwnBook value false");
  engine.send(
      "position fen 4k3/8/8/3q4/8/8/3R4/4K1N1 w - - 0 1 moves g1f3 e8f8 f3g1 f8e8 g1f3 e8f8 f3g1 "
      "f8e8");
  const Answer a = goAndWait(engine, "go depth 6", 10000);
  EXPECT_EQ(a.best, "d2d5");
}

// Option names are case-insensitive; a huge Hash is clamped, and while a large table is being
// made the engine keeps reading and answering (isready waits for the table).
TEST_F(UciEdge, OptionsIgnoreCaseAndHashIsClamped) {
  EngineProcess engine(enginePath());
  ASSERT_TRUE(engine.started());
  for (const char* option : {"setoption name hash value 8", "setoption name THREADS value 1",
                             "setoption name ownbook value FALSE", "setoption name clear HASH",
                             "setoption name Strength value 100"})
    engine.send(option);
  engine.send("setoption name NoSuchThing value 1");
  engine.send("isready");
  std::vector<std::string> said;
  for (std::string l = engine.readLine(5000); l != "readyok"; l = engine.readLine(5000)) {
    ASSERT_NE(l, "<timeout>");
    said.push_back(l);
  }
  ASSERT_EQ(said.size(), 1u) << said.front();
  EXPECT_EQ(said.front(), "info string unknown option NoSuchThing");

  engine.send("setoption name Hash value 100000");
  EXPECT_EQ(engine.readLine(5000).rfind("info string Hash 100000 MB clamped to ", 0), 0u);
  const auto sent = std::chrono::steady_clock::now();
  engine.send("position startpos moves d2d4");
  engine.send("d");
  EXPECT_EQ(engine.readLine(5000), "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_LT(std::chrono::steady_clock::now() - sent,
            std::chrono::milliseconds(1500 * SanitizerSlowdown));
  engine.send("isready");
  EXPECT_EQ(engine.waitFor("readyok", 60000), "readyok");
  engine.send("setoption name Hash value 8");
  const Answer a = goAndWait(engine, "go depth 4", 10000);
  EXPECT_NE(a.best, "<timeout>");
  engine.send("quit");
  EXPECT_EQ(engine.exitCode(10000), 0);

  // Quitting while a large table is still being made does not wait for it.
  EngineProcess quitter(enginePath());
  ASSERT_TRUE(quitter.started());
  quitter.send("setoption name Hash value 100000");
  quitter.send("quit");
  const auto quitAt = std::chrono::steady_clock::now();
  EXPECT_EQ(quitter.exitCode(10000), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - quitAt,
            std::chrono::milliseconds(1500 * SanitizerSlowdown));
}

}  // namespace
}  // namespace merlon
