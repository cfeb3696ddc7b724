// perft.h: move-path enumeration counts, the standard check of move generation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/board.h"

namespace merlon {

struct Perft {
  // Leaf count at `depth`: every generated move is tested for legality and every legal one is
  // made and unmade, the last ply included (the figure the benchmarks quote). depth 0 counts 1.
  static uint64_t count(Board& board, int depth);
  // The same, but the last ply only counts legal moves without making them.
  static uint64_t countBulk(Board& board, int depth);

  struct Division {
    std::string move;  // coordinate notation
    uint64_t nodes;
  };
  // The count below every legal root move, in generation order.
  static std::vector<Division> divide(Board& board, int depth, bool bulk);

  // Whether pseudo-legal m (from MoveGenerator, side not in check) keeps the king safe, judged
  // before it is made.
  static bool legalBeforeMove(const Board& board, Move m);
};

}  // namespace merlon
