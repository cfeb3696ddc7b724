// core_oracle_test.cpp: legal moves, SAN, FEN and check flags compared with chess.js position by
// position.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "core_support.h"
#include "tests/oracle/ChessJs.h"

namespace merlon::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!s.empty() && s.back() == sep) parts.push_back("");
  return parts;
}

// Positions from random legal play with a fixed seed, from the start position and from
// positions rich in castling, en passant and promotions. Checks and special moves are favoured
// a little so that each kind, and some mates, occur often.
std::vector<Board> randomPositions(int count) {
  const char* starts[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
      "8/p1p1p1p1/8/1P1P1P1P/p1p1p1p1/8/1P1P1P1P/4K2k w - -",
  };
  // Fixed positions whose answers matter: mates, stalemate, en passant along a pinned rank.
  const char* fixed[] = {
      "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -",
      "6k1/5ppp/8/8/8/8/8/R5K1 w - -",
      "7k/5Q2/6K1/8/8/8/8/8 b - -",
      "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3",
      "8/8/8/KPp4r/8/8/8/7k w - c6",
  };
  std::mt19937 rng(20261222);
  std::vector<Board> positions;
  for (const char* f : fixed) positions.push_back(boardFrom(f));
  for (int game = 0; int(positions.size()) < count; ++game) {
    Board b = boardFrom(starts[game % std::size(starts)]);
    for (int ply = 0; ply < 160 && int(positions.size()) < count; ++ply) {
      Move moves[MaxMoves];
      const int n = GenerateLegalMoves(b, moves);
      positions.push_back(b);
      if (n == 0 || b.materialDraw()) break;
      Move pick = moves[rng() % n];
      for (int i = 0; i < n; ++i) {
        const bool special = IsPromotion(moves[i]) || IsCastling(moves[i]) || IsEnPassant(moves[i]);
        if ((special || b.wouldCheck(moves[i]) == 1) && rng() % 4 == 0) pick = moves[i];
      }
      b.doMove(pick);
    }
  }
  return positions;
}

TEST(ChessJsOracle, AgreesOnMovesSanFenAndCheckFlags) {
  const char* source = std::getenv("TARNWICK_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "TARNWICK_SOURCE_DIR is not set";
  const fs::path script = fs::path(source) / "tests" / "oracle" / "movegen-oracle.js";
  if (const std::string why = chessjs::missing(source); !why.empty()) GTEST_SKIP() << why;

  const std::vector<Board> positions = randomPositions(3000);
  const fs::path input =
      fs::temp_directory_path() / ("merlon-oracle-" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(input);
    for (const Board& b : positions) out << fenOf(b, true) << "\n";
  }
  const std::string output =
      chessjs::run("node \"" + script.string() + "\" \"" + input.string() + "\"");
  fs::remove(input);
  const std::vector<std::string> lines = split(output, '\n');
  ASSERT_GE(lines.size(), positions.size()) << output.substr(0, 500);

  int promotions = 0, castles = 0, enPassants = 0, mates = 0, checks = 0;
  for (size_t i = 0; i < positions.size(); ++i) {
    const Board& b = positions[i];
    const std::string fen = fenOf(b, true);
    SCOPED_TRACE(fen);
    const std::vector<std::string> fields = split(lines[i], '|');
    ASSERT_EQ(fields.size(), 4u) << lines[i];

    // FEN: the same placement, side and castling rights. Both drop an en passant square that
    // no pawn can use; chess.js also drops one whose capture would be illegal, which we keep
    // (it only decides whether the capture is generated, and it then fails the legality test).
    const std::vector<std::string> ours = split(fen, ' '), theirs = split(fields[0], ' ');
    ASSERT_GE(theirs.size(), 4u);
    EXPECT_EQ(ours[0], theirs[0]);
    EXPECT_EQ(ours[1], theirs[1]);
    EXPECT_EQ(ours[2], theirs[2]);
    Move moves[MaxMoves];
    const int n = GenerateLegalMoves(b, moves);
    bool epLegal = false;
    for (int k = 0; k < n; ++k) epLegal = epLegal || IsEnPassant(moves[k]);
    if (epLegal || theirs[3] != "-") {
      EXPECT_EQ(ours[3], theirs[3]);
    }

    // Legal moves in coordinate notation, each with its SAN.
    std::map<std::string, std::string> expected;
    const std::vector<std::string> words = split(fields[3], ' ');
    for (size_t k = 0; k + 1 < words.size(); k += 2) expected[words[k]] = words[k + 1];
    std::map<std::string, Move> got;
    for (int k = 0; k < n; ++k) got[uci(b, moves[k])] = moves[k];
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [text, move] : got) {
      ASSERT_TRUE(expected.count(text)) << "we generate " << text << ", chess.js does not";
      const std::string san = Notation::image(b, move, Notation::SAN_OUT);
      // Our disambiguation counts pinned rivals as well; chess.js only counts legal ones. The
      // texts then differ by the origin hint alone, and both must read back as the move.
      if (san != expected[text]) {
        EXPECT_EQ(san.size() > expected[text].size(), true) << san << " vs " << expected[text];
        EXPECT_EQ(san.substr(san.size() - 2), expected[text].substr(expected[text].size() - 2))
            << san;
      }
      const Move back = Notation::value(b, b.sideToMove, Notation::SAN_IN, expected[text]);
      EXPECT_TRUE(MovesEqual(back, move))
          << "chess.js SAN " << expected[text] << " reads as " << uci(b, back);
      promotions += IsPromotion(move);
      castles += IsCastling(move);
      enPassants += IsEnPassant(move);
    }

    Board probe(b);
    const bool inCheck = probe.getCheckStatus() == InCheck;
    EXPECT_EQ(inCheck, fields[1] == "1");
    EXPECT_EQ(inCheck && n == 0, fields[2] == "1");
    checks += inCheck;
    mates += inCheck && n == 0;
  }
  // The sample must have exercised the special moves, or the comparison proves little.
  EXPECT_GT(promotions, 20);
  EXPECT_GT(castles, 20);
  EXPECT_GT(enPassants, 5);
  EXPECT_GT(checks, 50);
  EXPECT_GT(mates, 0);
  RecordProperty("promotions", promotions);
  RecordProperty("mates", mates);
}

}  // namespace
}  // namespace merlon::test
