// move.h: the 64-bit move word, its fields and the ways to build one.
#pragma once

#include <cstdint>
#include <ostream>

#include "engine/types.h"

namespace merlon {

class Board;

// Bit layout (a plain integer so it fits hash entries, killer and history tables):
//   0-7   origin square          (127 in the null move)
//   8-15  destination square     (127 in the null move)
//   16-23 moving PieceType, colourless
//   24-31 promotion PieceType, 0 or 2..5
//   32-39 captured PieceType, 0 if none; Pawn for en passant
//   40-47 MoveType
//   48-55 flags: bit 48 excluded, bit 51 only reply to a check, bit 52 one of two replies
//   56-63 generation phase (MovePhase), 0 when created
// Within one position the low 32 bits identify a move; flags and phase never take part in a
// comparison, so always compare with MovesEqual.
using Move = uint64_t;

enum MoveType : int { Normal = 0, KCastle = 1, QCastle = 2, EnPassant = 3, Promotion = 4 };

enum MovePhase : int {
  NoPhase = 0,
  HashMovePhase = 1,
  WinningCapturePhase = 2,
  KillerPhase1 = 3,
  KillerPhase2 = 4,
  HistoryPhase = 5,
  LosingCapturePhase = 6
};

constexpr Move NullMove = 0x7F7F;
constexpr Move ExcludedFlag = Move(1) << 48;
constexpr Move SingleReplyFlag = Move(1) << 51;
constexpr Move TwoRepliesFlag = Move(1) << 52;

inline constexpr Square StartSquare(Move m) {
  return Square(m & 0xFF);
}
inline constexpr Square DestSquare(Move m) {
  return Square((m >> 8) & 0xFF);
}
inline constexpr PieceType PieceMoved(Move m) {
  return PieceType((m >> 16) & 0xFF);
}
inline constexpr PieceType PromoteTo(Move m) {
  return PieceType((m >> 24) & 0xFF);
}
inline constexpr PieceType Capture(Move m) {
  return PieceType((m >> 32) & 0xFF);
}
inline constexpr MoveType TypeOfMove(Move m) {
  return MoveType((m >> 40) & 0xFF);
}
inline constexpr int GetPhase(Move m) {
  return int(m >> 56);
}
inline constexpr bool IsNull(Move m) {
  return m == NullMove;
}
inline constexpr bool IsCapture(Move m) {
  return Capture(m) != Empty;
}
inline constexpr bool IsPromotion(Move m) {
  return TypeOfMove(m) == Promotion;
}
inline constexpr bool IsCastling(Move m) {
  return TypeOfMove(m) == KCastle || TypeOfMove(m) == QCastle;
}
inline constexpr bool IsEnPassant(Move m) {
  return TypeOfMove(m) == EnPassant;
}
inline constexpr bool CaptureOrPromotion(Move m) {
  return IsCapture(m) || IsPromotion(m);
}
inline constexpr bool IsExcluded(Move m) {
  return (m & ExcludedFlag) != 0;
}
inline constexpr bool MovesEqual(Move a, Move b) {
  return uint32_t(a) == uint32_t(b);
}
inline constexpr Move ClearPhaseAndFlags(Move m) {
  return m & 0x0000FFFFFFFFFFFFULL;
}

inline void SetPhase(Move& m, int phase) {
  m = (m & 0x00FFFFFFFFFFFFFFULL) | (Move(phase) << 56);
}
inline void SetExcluded(Move& m) {
  m |= ExcludedFlag;
}
inline void ClearExcluded(Move& m) {
  m &= ~ExcludedFlag;
}
inline void SetFlags(Move& m, Move flags) {
  m |= flags;
}

inline constexpr Move CreateMove(Square from, Square to, PieceType moving,
                                 PieceType captured = Empty, PieceType promotion = Empty,
                                 MoveType type = Normal) {
  return Move(from) | Move(to) << 8 | Move(moving) << 16 | Move(promotion) << 24 |
         Move(captured) << 32 | Move(type) << 40;
}

// Builds a move from the position: moving and captured types from the squares, promotion, en
// passant and castling recognised from the pawn or king geometry. Nothing else is checked;
// from == InvalidSquare gives the null move.
Move CreateMove(const Board& board, Square from, Square to, PieceType promotion = Empty);

// Compact diagnostic form: "e2-e4", "e4xd5", "e7-e8=Q", "(null)".
void MoveImage(Move m, std::ostream& out);

}  // namespace merlon
