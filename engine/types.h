// types.h: the engine's small shared types: squares, colours, piece codes, values, castling states.
#pragma once

#include <cstdint>

namespace merlon {

// A square is rank * 8 + file: a1 = 0, h1 = 7, a8 = 56, h8 = 63. InvalidSquare (127) stands for
// "no square" everywhere: no en passant square, the null move, a missing king.
using Square = int;
constexpr Square InvalidSquare = 127;

inline constexpr int FileOf(Square sq) {
  return sq & 7;
}
inline constexpr int RankOf(Square sq) {
  return sq >> 3;
}
inline constexpr Square MakeSquare(int file, int rank) {
  return rank * 8 + file;
}
inline constexpr bool OnBoard(Square sq) {
  return sq >= 0 && sq < 64;
}

enum ColorType : int { White = 0, Black = 1 };
inline constexpr ColorType OppositeColor(ColorType c) {
  return ColorType(1 - c);
}

enum PieceType : int { Empty = 0, Pawn = 1, Knight = 2, Bishop = 3, Rook = 4, Queen = 5, King = 6 };

// A piece code on the board: the type for a white piece, type + 8 for a black one, 0 when the
// square is empty. Codes 7, 8 and 15 never occur.
using Piece = int;
constexpr Piece EmptyPiece = 0;
inline constexpr PieceType TypeOfPiece(Piece p) {
  return PieceType(p & 7);
}
inline constexpr ColorType PieceColor(Piece p) {
  return p > 8 ? Black : White;
}
inline constexpr Piece MakePiece(PieceType t, ColorType c) {
  return t == Empty ? 0 : int(t) + 8 * int(c);
}
// _pieces[type][colour] gives the piece code (the named table of the same mapping).
extern const Piece _pieces[8][2];

constexpr int PAWN_VALUE = 100;
constexpr int KNIGHT_VALUE = 325;
constexpr int BISHOP_VALUE = 325;
constexpr int ROOK_VALUE = 500;
constexpr int QUEEN_VALUE = 975;
constexpr int KING_VALUE = 3200;
// Indexed by PieceType; the king's value is counted in material totals.
inline constexpr int PieceValues[8] = {0,          PAWN_VALUE,  KNIGHT_VALUE, BISHOP_VALUE,
                                       ROOK_VALUE, QUEEN_VALUE, KING_VALUE,   0};

// Ranks[rank][colour]: the rank number 1..8 as seen by that colour, where rank is the 0-based
// rank of a square (RankOf). White's rank 1 is Black's rank 8.
inline constexpr int Ranks[8][2] = {{1, 8}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {6, 3}, {7, 2}, {8, 1}};

// Castling state of one side. 3 and 4 remember how the side castled (the evaluation uses it);
// 3, 4 and 5 share one hash key because they allow the same moves.
enum CastleType : int {
  CanCastleEitherSide = 0,
  CanCastleKSide = 1,
  CanCastleQSide = 2,
  CastledKSide = 3,
  CastledQSide = 4,
  CantCastleEitherSide = 5
};

enum CheckStatusType : int { NotInCheck = 0, InCheck = 1, CheckUnknown = 2 };

}  // namespace merlon
