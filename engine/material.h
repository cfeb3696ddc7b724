// material.h: one side's packed piece counts, material value and game-phase level.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace merlon {

// Kept incrementally by Board::doMove/undoMove. `info` packs the counts: pawns in bits 0-3,
// knights 4-7, bishops 8-11, rooks 12-15, queens 16-19, the king in bit 20, so two sides'
// material can be compared or used as a table key in one word.
class Material {
 public:
  static constexpr uint32_t masks[8] = {0, 0x1, 0x10, 0x100, 0x1000, 0x10000, 0x100000, 0};
  static constexpr uint32_t masks2[8] = {0, 0xF, 0xF0, 0xF00, 0xF000, 0xF0000, 0x100000, 0};
  static constexpr int levels[8] = {0, 0, 3, 3, 5, 9, 0, 0};

  uint32_t info = 0;  // packed counts, see above
  int value = 0;      // sum of PieceValues, king included
  int level = 0;      // knight 3, bishop 3, rook 5, queen 9
  int count = 0;      // number of men, pawns and king included

  void clear() { *this = Material(); }
  void addPiece(PieceType t) {
    info += masks[t];
    value += PieceValues[t];
    level += levels[t];
    ++count;
  }
  void removePiece(PieceType t) {
    info -= masks[t];
    value -= PieceValues[t];
    level -= levels[t];
    --count;
  }
  void addPawn() { addPiece(Pawn); }
  void removePawn() { removePiece(Pawn); }

  int pieceCount(PieceType t) const {
    static constexpr int shifts[8] = {0, 0, 4, 8, 12, 16, 20, 0};
    return int((info & masks2[t]) >> shifts[t]);
  }
  int pawnCount() const { return pieceCount(Pawn); }
  int knightCount() const { return pieceCount(Knight); }
  int bishopCount() const { return pieceCount(Bishop); }
  int rookCount() const { return pieceCount(Rook); }
  int queenCount() const { return pieceCount(Queen); }
  int kingCount() const { return pieceCount(King); }
  int minorCount() const { return knightCount() + bishopCount(); }
  int majorCount() const { return rookCount() + 2 * queenCount(); }
  bool hasPawns() const { return (info & masks2[Pawn]) != 0; }
  // Material without pawns (king included) and of the pawns alone.
  int pieceValue() const { return value - pawnCount() * PAWN_VALUE; }
  int pawnValue() const { return pawnCount() * PAWN_VALUE; }
  // Kings and pawns only.
  bool kingAndPawnsOnly() const { return (info & ~(masks2[Pawn] | masks2[King])) == 0; }
};

}  // namespace merlon
