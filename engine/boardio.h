// boardio.h: reading and writing positions as FEN text.
#pragma once

#include <ostream>
#include <string_view>

namespace merlon {

class Board;

struct BoardIO {
  // Reads the placement, side, castling and en passant fields; the counters are ignored.
  // Pawns on the first or last rank and a second king of one colour are refused.
  // On success halfMoves is 1 and the key is the single history entry. On failure returns
  // false and the board is partly set up: it must not be searched.
  static bool readFEN(Board& board, std::string_view text);
  // Writes the four fields, plus " 0 1" when withCounters is set (the engine keeps no move
  // number, so the counters are always those two values).
  static void writeFEN(const Board& board, std::ostream& out, bool withCounters);
};

}  // namespace merlon
