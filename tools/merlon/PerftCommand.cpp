// PerftCommand.cpp: runs perft on one position (per-move division) or on the reference suite.
#include "PerftCommand.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/perft.h"

namespace merlon {

namespace {

// Counts the leaf nodes of the legal move tree and reports the total, the time and the speed.
// Without arguments it runs a table of positions with known counts and compares each result;
// otherwise it takes one position and prints a count for each first move. The return value serves
// as an exit status: 0 for success, 1 for a wrong count in the suite, 2 for unusable arguments.
struct Reference {
  const char* fen;
  int depth;
  uint64_t nodes;
};

// Published counts; together they exercise castling, en passant pins, promotions and checks.
constexpr Reference kSuite[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 11030083},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 15833292},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
};

using Clock = std::chrono::steady_clock;

// Fractions of a millisecond are kept, so short runs still give a usable speed.
double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int runSuite(std::ostream& out) {
  int failures = 0;
  uint64_t total = 0;
  const auto start = Clock::now();
  for (const Reference& r : kSuite) {
    Board board;
    BoardIO::readFEN(board, r.fen);
    const uint64_t found = Perft::count(board, r.depth);
    total += found;
    const bool ok = found == r.nodes;
    // Adds one for a mismatch; the remaining positions are still run, so a single run shows every
    // failure.
    failures += !ok;
    out << (ok ? "ok   " : "FAIL ") << "depth " << r.depth << " expected " << r.nodes << " found "
        << found << "  " << r.fen << "\n";
  }
  const double ms = millisSince(start);
  out << "\nNodes searched: " << total << "\nTime: " << uint64_t(ms)
      << " ms\nNPS: " << uint64_t(total / (ms / 1000.0)) << "\n";
  return failures ? 1 : 0;
}

}  // namespace

int runPerftCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return runSuite(out);
  bool bulk = false;
  // `n` counts the arguments still to be interpreted. Once a trailing "bulk" is taken off, the
  // last one is the depth and those before it form the FEN.
  size_t n = args.size();
  if (args[n - 1] == "bulk") {
    bulk = true;
    --n;
  }
  if (n < 2) {
    err << "usage: merlon perft [FEN DEPTH [bulk]]\n";
    return 2;
  }
  char* end = nullptr;
  const long depth = std::strtol(args[n - 1].c_str(), &end, 10);
  // Trailing characters, as in "5x", leave `end` short of the terminator. Empty text parses as 0
  // and fails the lower bound.
  if (*end != 0 || depth < 1 || depth > 12) {
    err << "merlon perft: bad depth \"" << args[n - 1] << "\"\n";
    return 2;
  }
  std::string fen;
  // An unquoted FEN arrives as separate arguments: six fields and a depth make n 7, and indexes 0
  // to 5 are joined with spaces. A quoted FEN is a single argument and passes through unchanged.
  for (size_t i = 0; i + 1 < n; ++i) fen += (i ? " " : "") + args[i];
  Board board;
  if (!BoardIO::readFEN(board, fen)) {
    err << "merlon perft: cannot read FEN \"" << fen << "\"\n";
    return 2;
  }
  const auto start = Clock::now();
  uint64_t total = 0;
  for (const auto& d : Perft::divide(board, int(depth), bulk)) {
    out << d.move << ": " << d.nodes << "\n";
    // The counts of the first moves add up to the perft total of the position.
    total += d.nodes;
  }
  // An elapsed time of zero would make the division below meaningless, so the speed is then given
  // as 0.
  const double ms = millisSince(start);
  out << "\nNodes searched: " << total << "\nTime: " << uint64_t(ms)
      << " ms\nNPS: " << uint64_t(ms > 0 ? total / (ms / 1000.0) : 0) << "\n";
  return 0;
}

}  // namespace merlon
