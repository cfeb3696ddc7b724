// MoveWord.h: the catalogue's move tokens and the 64-bit move word they become.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/move.h"

namespace tarnwick {

// The chess engine's move word (merlon::Move), whose layout is:
//   0-7 origin square, 8-15 destination, 16-23 moving piece type, 24-31 promotion type,
//   32-39 captured type, 40-47 move type, 48-63 flags and generation phase.
// Squares are rank * 8 + file (a1 = 0, h8 = 63), 127 is "no square". A catalogue move names
// only the piece and its destination, so its origin is 127 until the board layer finds the piece
// that can make it. Only the engine's header is used: the puzzle model links no engine code.
using MoveWord = merlon::Move;

inline constexpr int kNoSquare = merlon::InvalidSquare;
// Origin and destination 127, everything else 0: "no move".
inline constexpr MoveWord kNullMove = merlon::NullMove;

inline constexpr MoveWord makeMoveWord(int origin, int destination, int pieceType) {
  return static_cast<MoveWord>(origin & 0xFF) | static_cast<MoveWord>(destination & 0xFF) << 8 |
         static_cast<MoveWord>(pieceType & 0xFF) << 16;
}
inline constexpr int moveOrigin(MoveWord m) {
  return static_cast<int>(m & 0xFF);
}
inline constexpr int moveDestination(MoveWord m) {
  return static_cast<int>((m >> 8) & 0xFF);
}
inline constexpr int movePieceType(MoveWord m) {
  return static_cast<int>((m >> 16) & 0xFF);
}

// Piece letters are the German ones, upper case whatever the colour: B pawn 1, S knight 2,
// L bishop 3, T rook 4, D queen 5, K king 6; anything else is 0 (empty).
int pieceTypeFromLetter(char letter);

// (file - 'a') + (rank - '1') * 8. A file outside a..h counts as -1 and the rank is not checked,
// so the result can lie outside 0..63; isWellFormedToken tells a usable token apart.
int squareFromPosition(char file, char rank);

// A token is exactly three characters: piece letter, destination file, destination rank.
bool isWellFormedToken(std::string_view token);

// The move word of a token: origin 127, the destination and moving type of the token, every
// other field 0. A token that is not three characters long gives the null move.
MoveWord moveFromToken(std::string_view token);

}  // namespace tarnwick
