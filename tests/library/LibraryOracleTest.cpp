// LibraryOracleTest.cpp: the Classics' keys agree with an independent chess.js mate search on a
// sample.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "puzzle/library/LibraryTable.h"
#include "puzzle/library/SolutionTree.h"
#include "tests/oracle/ChessJs.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// chess.js plays chess, the game does not castle, take en passant or let Black under-promote:
// the sample keeps to problems where none of that can arise (no promotion anywhere in the tree,
// no pawn's double step for a key). Spread over the table, a few seconds of chess.js.
TEST(LibraryOracle, ChessJsFindsTheSameOnlyKey) {
  const char* source = std::getenv("TARNWICK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const fs::path script = fs::path(source) / "tests" / "oracle" / "mate-in-two-oracle.js";
  if (const std::string why = chessjs::missing(source); !why.empty()) GTEST_SKIP() << why;

  std::vector<const LibraryEntry*> sample;
  const auto entries = libraryEntries();
  for (std::size_t i = 0; i < entries.size() && sample.size() < 6; i += 97) {
    for (std::size_t j = i; j < entries.size() && j < i + 97; ++j) {
      const std::string tree = entries[j].tree;
      SolutionTree parsed;
      ASSERT_TRUE(SolutionTree::parse(tree, parsed));
      bool promotes = false;
      for (const Defence& d : parsed.defences) {
        promotes = promotes || d.black.size() == 5;
        for (const std::string& m : d.mates) promotes = promotes || m.size() == 5;
      }
      const std::string& key = parsed.key;
      const bool doubleStep = (key[1] == '2' && key[3] == '4');
      if (promotes || doubleStep || key.size() == 5) continue;
      sample.push_back(&entries[j]);
      break;
    }
  }
  ASSERT_GE(sample.size(), 5U);
  const fs::path input = fs::temp_directory_path() /
                         ("tarnwick-library-oracle-" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(input);
    for (const LibraryEntry* e : sample) out << e->fen << "\n";
  }
  const std::string output =
      chessjs::run("node \"" + script.string() + "\" \"" + input.string() + "\"");
  fs::remove(input);
  std::istringstream lines(output);
  for (const LibraryEntry* e : sample) {
    std::string line;
    ASSERT_TRUE(static_cast<bool>(std::getline(lines, line)))
        << "oracle output ends early at " << e->id;
    SolutionTree tree;
    ASSERT_TRUE(SolutionTree::parse(e->tree, tree));
    EXPECT_EQ(line, tree.key) << e->id << " " << e->fen;
  }
}

}  // namespace
}  // namespace tarnwick
