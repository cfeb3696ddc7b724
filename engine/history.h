// history.h: the history table that orders quiet moves, shared by all search threads.
#pragma once

#include "engine/move.h"
#include "engine/types.h"

namespace merlon {

class Board;

// One cache-line-sized block per entry: all threads update the table without locks, and lost
// or torn updates only affect move order, so false sharing is the only cost worth avoiding.
struct alignas(128) HistoryEntry {
  int hits = 1;
  int misses = 1;
  int value = 0;
  int total = 1;
};

struct History {
  // history[piece code][destination].
  static HistoryEntry history[16][64];

  static void clearHistory();
  // After a node: `tried` are the moves the node searched, in order; the entry of bestMove
  // gains per tried move (a hit for the best move itself, a miss for the others). A null best
  // move is ignored. Values are halved table-wide past 32768, counts likewise.
  static void updateHistory(const Board& board, const Move* tried, int triedCount, Move bestMove,
                            int depth, ColorType side);
  // hits * 32768 / total, 32768 when nothing is recorded.
  static int successRate(Piece piece, Square to);
};

}  // namespace merlon
