// history.cpp: updating, ageing and clearing the shared history table.
#include "engine/history.h"

#include "engine/board.h"

namespace merlon {

// Results of searched nodes are gathered here in one table that all threads share, the move
// generator sorts quiet moves by its `value` field, and halving the whole table keeps entries
// comparable with each other.
HistoryEntry History::history[16][64];

void History::clearHistory() {
  for (auto& row : history)
    for (auto& e : row) e = HistoryEntry();
}

void History::updateHistory(const Board& board, const Move* tried, int triedCount, Move bestMove,
                            int depth, ColorType side) {
  if (IsNull(bestMove)) return;
  HistoryEntry& e = history[MakePiece(PieceMoved(bestMove), side)][DestSquare(bestMove)];
  for (int i = 0; i < triedCount; ++i) {
    ++e.total;
    if (MovesEqual(tried[i], bestMove)) {
      ++e.hits;
      // Integer division: depth 1 adds 0, depth 2 adds 1 and depth 10 adds 25.
      e.value += depth * depth / 4;
      if (e.value > 0x8000)
        for (auto& row : history)
          for (auto& x : row) x.value /= 2;
    } else {
      ++e.misses;
    }
    if (e.total > 0x8000) {
      for (auto& row : history)
        for (auto& x : row) {
          x.hits /= 2;
          x.misses /= 2;
          x.total /= 2;
        }
    }
  }
}

int History::successRate(Piece piece, Square to) {
  const HistoryEntry& e = history[piece & 15][to & 63];
  // A fresh entry, 1 hit of 1, also gives 32768; 3 hits of 12 give 8192.
  return e.total == 0 ? 32768 : int(int64_t(e.hits) * 32768 / e.total);
}

}  // namespace merlon
