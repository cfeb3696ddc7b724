// notation.h: square, piece and move text: SAN and coordinate notation, in and out.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/move.h"
#include "engine/types.h"

namespace merlon {

class Board;

// Two characters, file 'a'..'h' then rank '1'..'8'; InvalidSquare for anything else.
Square SquareValue(std::string_view text);
// The square's name in a per-thread static buffer: for diagnostics only, valid until the next
// call on the same thread.
const char* SquareImage(Square sq);
inline char FileImage(Square sq) {
  return char('a' + FileOf(sq));
}
inline char RankImage(Square sq) {
  return char('1' + RankOf(sq));
}
// Upper-case letter from "?PNBRQK?" and its reverse (0 for a letter not in the string).
char PieceImage(PieceType t);
PieceType PieceCharValue(char c);
const char* ColorImage(ColorType c);

struct Notation {
  enum OutputFormat { SAN_OUT = 0, LAN_OUT = 1, UCI_OUT = 2 };
  enum InputFormat { SAN_IN = 0, UCI_IN = 1 };

  // `board` is the position before the move. SAN adds "+" or "#" after trying the move.
  static void image(const Board& board, Move m, OutputFormat format, std::ostream& out);
  static std::string image(const Board& board, Move m, OutputFormat format = SAN_OUT);

  // The move that `text` denotes for `side` in `board`, or the null move when the text cannot
  // be read or (SAN) does not denote exactly one legal move. Coordinate input is not checked
  // for legality: use validMove.
  static Move value(const Board& board, ColorType side, InputFormat format, std::string_view text);
  // "O-O" / "O-O-O" (also with zeros, check marks, any case) to the king's move; rights and
  // the king's presence are not checked.
  static Move parseCastling(const Board& board, ColorType side, std::string_view text);
};

}  // namespace merlon
