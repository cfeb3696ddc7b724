// search_refute.cpp: Black's replies to every wrong White try of the catalogue, and the mate found
// in a fixed time on composed two-movers; both checked exactly with the engine's move generator.
//
// Usage: merlon_refute_bench refute [MS | depth=D] [shard=I/N] | mate [MS] [first=N] | verify FILE
// |
//        tactics [MS | depth=D | nodes=N] [set=NAME]
//   refute: every legal White first move of each catalogue puzzle other than its key, after which
//           Black can move, answered by findBestMove as the game asks (fixed time MS, default 170,
//           or a fixed depth); counts replies that allow White a mate in one while some Black
//           move does not. Shards split the puzzles so that several processes can share the run.
//   mate:   findBestMove at fixed time MS (default 170) on the composed problems; counts the
//           moves returned that mate in two, checked by trying every defence.
//   verify: the same check for moves another engine chose, one "id<TAB>uci move" a line, so
//           that a peer's figure is counted by the same rule.
//   tactics: positions of played games where the engine's move lost 150 centipawns or more by
//           two other engines' reckoning, both of which agreed on the best move; counts the
//           positions where the search finds that move at fixed time MS (default 170), at a
//           fixed depth, or within a node limit per position (nodes=N; repeatable under load).
//           set=onlymoves: positions of the same games, whatever the engine played, where
//           one engine's best move is 100 centipawns above its second and the other agrees.
// Prints figures only; targets are read off by people, never asserted.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/boardio.h"
#include "engine/controller.h"
#include "engine/history.h"
#include "engine/movegen.h"
#include "engine/notation.h"

#ifndef TARNWICK_SOURCE_ROOT
#define TARNWICK_SOURCE_ROOT "."
#endif

using namespace merlon;

namespace {

std::vector<std::vector<std::string>> readTable(const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(std::string(TARNWICK_SOURCE_ROOT) + "/bench/engine/data/" + name);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, '\t')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

bool isMated(const Board& b) {
  Move moves[MaxMoves];
  Board copy(b);
  return GenerateLegalMoves(copy, moves) == 0 && copy.checkStatus() == InCheck;
}

// Whether the side to move has a move that mates at once.
bool hasMateInOne(const Board& b) {
  Move moves[MaxMoves];
  const int n = GenerateLegalMoves(b, moves);
  for (int i = 0; i < n; ++i) {
    Board after(b);
    after.doMove(moves[i]);
    if (isMated(after)) return true;
  }
  return false;
}

// Whether `m` mates at once or leaves the opponent only replies that allow a mate in one.
bool matesInTwo(const Board& b, Move m) {
  Board after(b);
  after.doMove(m);
  Move replies[MaxMoves];
  const int n = GenerateLegalMoves(after, replies);
  if (n == 0) return after.checkStatus() == InCheck;
  for (int i = 0; i < n; ++i) {
    Board reply(after);
    reply.doMove(replies[i]);
    if (!hasMateInOne(reply)) return false;
  }
  return true;
}

// The catalogue's key token: German piece letter, then the destination square.
bool matchesKey(Move m, const std::string& key) {
  if (key.size() != 3) return false;
  static const std::string letters = "BSLTDK";  // pawn, knight, bishop, rook, queen, king
  const size_t type = letters.find(key[0]);
  if (type == std::string::npos) return false;
  return PieceMoved(m) == PieceType(type + 1) &&
         DestSquare(m) == MakeSquare(key[1] - 'a', key[2] - '1');
}

int refute(int ms, int depth, int shard, int shards) {
  const auto rows = readTable("catalogue.tsv");
  SearchController controller;
  std::ostringstream sink;
  controller.setOutput(sink);
  int tries = 0, missed = 0, hopeless = 0, puzzlesMissed = 0;
  const uint64_t start = getCurrentTime();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (int(r) % shards != shard || rows[r].size() < 3) continue;
    Board root;
    if (!BoardIO::readFEN(root, rows[r][1])) continue;
    Move first[MaxMoves];
    const int n = GenerateLegalMoves(root, first);
    int missedHere = 0;
    std::string misses;
    for (int i = 0; i < n; ++i) {
      if (matchesKey(first[i], rows[r][2])) continue;
      Board black(root);
      black.doMove(first[i]);
      Move replies[MaxMoves];
      const int nr = GenerateLegalMoves(black, replies);
      if (nr == 0) continue;
      bool refutable = false;
      for (int k = 0; k < nr && !refutable; ++k) {
        Board after(black);
        after.doMove(replies[k]);
        refutable = !hasMateInOne(after);
      }
      ++tries;
      if (!refutable) ++hopeless;
      controller.clearHashTables();
      History::clearHistory();
      Statistics stats;
      const Move reply =
          depth > 0 ? controller.findBestMove(black, FixedDepth, 0, 0, depth, 0, 1, stats, 2)
                    : controller.findBestMove(black, FixedTime, ms, 30, 62, 0, 1, stats, 2);
      sink.str("");
      Board after(black);
      bool legal = false;
      for (int k = 0; k < nr; ++k) legal = legal || MovesEqual(replies[k], reply);
      if (legal) after.doMove(reply);
      if (refutable && (!legal || hasMateInOne(after))) {
        ++missedHere;
        misses += " " + Notation::image(root, first[i], Notation::UCI_OUT) + ":" +
                  (legal ? Notation::image(black, reply, Notation::UCI_OUT) : "none");
      }
    }
    if (missedHere) {
      ++puzzlesMissed;
      missed += missedHere;
      std::cout << "day " << rows[r][0] << " missed " << missedHere << ":" << misses << std::endl;
    }
  }
  std::cout << "tries " << tries << " (every move loses to a mate in one: " << hopeless
            << ")  replies allowing mate in one: " << missed << " in " << puzzlesMissed
            << " puzzles  ("
            << (depth > 0 ? "depth " + std::to_string(depth) : std::to_string(ms) + " ms") << ", "
            << (getCurrentTime() - start) / 1000 << " s)" << std::endl;
  return 0;
}

int mate(int ms, int count) {
  const auto rows = readTable("twomovers.tsv");
  SearchController controller;
  std::ostringstream sink;
  controller.setOutput(sink);
  int problems = 0, solved = 0, mateScore = 0;
  for (const auto& row : rows) {
    if (row.size() < 7 || problems >= count) continue;
    Board b;
    if (!BoardIO::readFEN(b, row[5])) continue;
    ++problems;
    controller.clearHashTables();
    History::clearHistory();
    Statistics stats;
    const Move m = controller.findBestMove(b, FixedTime, ms, 0, 62, 0, 1, stats, 2);
    sink.str("");
    const bool ok = !IsNull(m) && matesInTwo(b, m);
    if (ok) ++solved;
    if (ok && stats.value >= 9997) ++mateScore;
    if (!ok)
      std::cout << "missed " << row[0] << " played "
                << (IsNull(m) ? "none" : Notation::image(b, m, Notation::UCI_OUT)) << " score "
                << stats.value << " depth " << stats.depth << std::endl;
  }
  std::cout << "problems " << problems << "  mate in two played at " << ms << " ms: " << solved
            << "  (with a mate-in-two score: " << mateScore << ")" << std::endl;
  return 0;
}

int verify(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::pair<std::string, std::string>> moves;
  std::string id, move;
  while (in >> id >> move) moves.emplace_back(id, move);
  int problems = 0, solved = 0;
  for (const auto& row : readTable("twomovers.tsv")) {
    if (row.size() < 7) continue;
    for (const auto& [pid, text] : moves) {
      if (pid != row[0]) continue;
      Board b;
      if (!BoardIO::readFEN(b, row[5])) continue;
      ++problems;
      const Move m = Notation::value(b, b.sideToMove, Notation::UCI_IN, text);
      if (!IsNull(m) && matesInTwo(b, m))
        ++solved;
      else
        std::cout << "missed " << pid << " played " << text << std::endl;
    }
  }
  std::cout << file << ": problems " << problems << "  mate in two played: " << solved << std::endl;
  return 0;
}

int tactics(int ms, int depth, int nodeLimit, const std::string& set) {
  SearchController controller;
  controller.setNodeLimit(uint64_t(nodeLimit));
  if (nodeLimit > 0 && depth == 0) depth = MaxPly;
  std::ostringstream sink;
  controller.setOutput(sink);
  int positions = 0, found = 0;
  uint64_t nodes = 0;
  const uint64_t start = getCurrentTime();
  for (const auto& row : readTable(set + ".tsv")) {
    if (row.size() < 3) continue;
    Board b;
    if (!BoardIO::readFEN(b, row[1])) continue;
    ++positions;
    controller.clearHashTables();
    History::clearHistory();
    Statistics stats;
    const Move m = depth > 0 ? controller.findBestMove(b, FixedDepth, 0, 0, depth, 0, 1, stats, 2)
                             : controller.findBestMove(b, FixedTime, ms, 0, 62, 0, 1, stats, 2);
    sink.str("");
    nodes += stats.num_nodes;
    const std::string played = IsNull(m) ? "none" : Notation::image(b, m, Notation::UCI_OUT);
    if (played == row[2])
      ++found;
    else
      std::cout << "missed " << row[0] << " played " << played << " best " << row[2] << " score "
                << stats.value << " depth " << stats.depth << std::endl;
  }
  std::cout << set << " " << positions << "  best move found: " << found << "  ("
            << (nodeLimit > 0 ? std::to_string(nodeLimit) + " nodes each"
                : depth > 0   ? "depth " + std::to_string(depth)
                              : std::to_string(ms) + " ms")
            << ", " << nodes << " nodes, " << (getCurrentTime() - start) / 1000 << " s)"
            << std::endl;
  return 0;
}

int argValue(int argc, char** argv, const std::string& name, int fallback) {
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind(name + "=", 0) == 0) return std::atoi(a.c_str() + name.size() + 1);
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "refute";
  const int ms =
      argc > 2 && std::isdigit(static_cast<unsigned char>(argv[2][0])) ? std::atoi(argv[2]) : 170;
  if (what == "mate") return mate(ms, argValue(argc, argv, "first", 1000));
  if (what == "verify" && argc > 2) return verify(argv[2]);
  if (what == "tactics") {
    std::string set = "tactics";
    for (int i = 2; i < argc; ++i)
      if (std::string(argv[i]).rfind("set=", 0) == 0) set = argv[i] + 4;
    return tactics(ms, argValue(argc, argv, "depth", 0), argValue(argc, argv, "nodes", 0), set);
  }
  int shard = 0, shards = 1;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("shard=", 0) == 0) std::sscanf(a.c_str() + 6, "%d/%d", &shard, &shards);
  }
  if (shards < 1 || shard < 0 || shard >= shards) shards = 1, shard = 0;
  return refute(ms, argValue(argc, argv, "depth", 0), shard, shards);
}
