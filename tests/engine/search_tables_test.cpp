// search_tables_test.cpp: the evaluation's tables do not depend on what a program constructs first.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/board.h"
#include "engine/uci.h"

namespace merlon {
namespace {

namespace fs = std::filesystem;

// The node count of `merlon bench 1 depth` run as a fresh process, which builds its search
// controller (and with it the evaluation tables) before it has ever made a board.
long long benchNodesOfFreshProcess(const fs::path& binary, int depth) {
  const std::string command = "\"" + binary.string() + "\" bench 1 " + std::to_string(depth);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  long long nodes = -1;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    long long n = 0;
    if (std::sscanf(line, "Nodes searched : %lld", &n) == 1) nodes = n;
  }
  pclose(pipe);
  return nodes;
}

// The king zones, rings and storm areas of the evaluation are built from the attack tables.
// A process whose first engine object is a search controller used to build them from empty
// attack tables, searching other trees than one that had set up a board first.
TEST(EvaluationTables, BenchCountsAgreeWhateverIsConstructedFirst) {
  const char* build = std::getenv("TARNWICK_BUILD_DIR");
  ASSERT_NE(build, nullptr) << "TARNWICK_BUILD_DIR is not set";
  const fs::path binary = fs::path(build) / "bin" / "merlon";
  if (!fs::exists(binary)) GTEST_SKIP() << "the merlon tool is not built";

  const Board first;  // this process sets up a board before any search controller
  std::ostringstream sink;
  const long long here = static_cast<long long>(runBench(sink, 1, 5));
  EXPECT_GT(here, 0);
  EXPECT_EQ(benchNodesOfFreshProcess(binary, 5), here);
}

}  // namespace
}  // namespace merlon
