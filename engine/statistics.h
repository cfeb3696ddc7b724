// statistics.h: what one search reports back: result state, score, best line, counters.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/move.h"
#include "engine/scores.h"

namespace merlon {

// One per caller, reused between searches; the controller clears it at the start of each
// search. Written by the search thread only (helper threads add nodes through their master).
struct Statistics {
  enum State { Normal = 0, Terminated = 1, Checkmate = 3, Stalemate = 4, Draw = 5, Resigns = 6 };
  static constexpr int MaxPV = MaxPly + 1;  // a line from the root to the deepest ply

  int state = Normal;
  int value = 0;                // centipawns, side to move's view
  int display_value = NoValue;  // until a score exists
  int multipv_index = 0, multipv_count = 1;
  bool failHigh = false, failLow = false;
  Move best_line[MaxPV + 1];  // ended by the null move
  std::string best_line_image;
  uint64_t elapsed_time = 0;  // ms
  int depth = 0;              // last completed iteration
  int mvleft = 0;             // root moves still to search
  uint64_t tb_probes = 0, tb_hits = 0;
  uint64_t num_nodes = 0;
  bool end_of_game = false;

  Statistics() { clear(); }
  virtual ~Statistics() = default;

  void clear();
  // Nodes per millisecond with two decimals and "k", or per second / 10^6 with "M" when the
  // rate reaches 1000 per millisecond.
  void printNPS(std::ostream& out) const;
};

}  // namespace merlon
