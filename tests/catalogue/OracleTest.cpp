// OracleTest.cpp: the prover's solutions agree with an independent chess.js mate search.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/board.h"
#include "play/rules/MoveRules.h"
#include "puzzle/Puzzle.h"
#include "tests/oracle/ChessJs.h"
#include "tools/catalogue/ProblemSearch.h"
#include "tools/catalogue/Prover.h"

namespace tarnwick::catalogue {
namespace {

namespace fs = std::filesystem;

// The first moves the prover finds forcing mate, in chess.js's coordinates and order.
std::string proverKeys(const PlainBoard& plain) {
  merlon::Board board;
  if (!loadEngineBoard(plain, merlon::White, board)) return "?";
  merlon::Move moves[merlon::MaxMoves];
  const int count = gameMoves(board, moves);
  SearchStats stats;
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    const FirstMoveResult r = judgeFirstMove(board, moves[i], stats);
    if (r == FirstMoveResult::Fails) continue;
    std::string lan;
    for (int sq : {merlon::StartSquare(moves[i]), merlon::DestSquare(moves[i])}) {
      lan += static_cast<char>('a' + sq % 8);
      lan += static_cast<char>('1' + sq / 8);
    }
    if (merlon::IsPromotion(moves[i])) lan += "pnbrqk"[merlon::PromoteTo(moves[i]) - 1];
    keys.push_back(lan + (r == FirstMoveResult::MatesAtOnce ? "#" : ""));
  }
  std::sort(keys.begin(), keys.end());
  std::string line;
  for (const std::string& k : keys) line += (line.empty() ? "" : " ") + k;
  return line;
}

// The game's rules differ from chess.js's only by castling, en passant and promotion choices;
// the positions here (some catalogue days, the cooked fixture, two positions without a solution
// or with a mate at once) involve none of them.
TEST(ChessJsMateOracle, AgreesOnEveryForcingFirstMove) {
  const char* source = std::getenv("TARNWICK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const fs::path script = fs::path(source) / "tests" / "oracle" / "mate-in-two-oracle.js";
  if (const std::string why = chessjs::missing(source); !why.empty()) GTEST_SKIP() << why;

  std::vector<std::string> fields;
  for (int day : {1, 2, 3, 50, 100}) {
    CatalogueEntry entry;
    ASSERT_TRUE(parseEntry(Puzzle::dayPuzzle[day - 1], entry));
    fields.push_back(entry.board);
  }
  fields.push_back("000000000000000000L000000b0000000k0000000l00D0000K00000000T00000");  // cooked
  fields.push_back(
      "0000000k00000000000K0000000000000000000000000000000000000D000000");  // many mates at once
  fields.push_back(
      "0000k00000000000000000000000000000000000000000000000000000000K00");  // kings only

  const fs::path input =
      fs::temp_directory_path() / ("tarnwick-mate-oracle-" + std::to_string(::getpid()) + ".txt");
  std::vector<std::string> expected;
  {
    std::ofstream out(input);
    for (const std::string& f : fields) {
      PlainBoard plain;
      ASSERT_TRUE(PlainBoard::fromCatalogueField(f, plain)) << f;
      std::string fen = plain.generateFEN();
      fen.replace(fen.find(" b "), 3, " w ");
      out << fen;
      expected.push_back(proverKeys(plain));
    }
  }
  const std::string output =
      chessjs::run("node \"" + script.string() + "\" \"" + input.string() + "\"");
  fs::remove(input);
  std::istringstream lines(output);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string line;
    ASSERT_TRUE(static_cast<bool>(std::getline(lines, line)))
        << "oracle output ends early at " << i;
    EXPECT_EQ(line, expected[i]) << fields[i];
  }
}

}  // namespace
}  // namespace tarnwick::catalogue
