// boardhash.h: the position and pawn hash keys and their constant key tables.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace merlon {

class Board;

// Keys are fixed constants (boardhash_tables.cpp). Bit 63 of a full key is the side to move
// (set for White), so two positions differing only in the side to move differ only in bit 63.
struct BoardHash {
  static const uint64_t hash_codes[64][16];
  static const uint64_t ep_codes[64];  // ep_codes[0] stands for "no en passant square"
  static const uint64_t w_castle_status[6];
  static const uint64_t b_castle_status[6];
  static const uint64_t rep_codes[3];

  static constexpr uint64_t SideBit = uint64_t(1) << 63;

  // The full key computed from scratch (Board keeps it incrementally).
  static uint64_t hashCode(const Board& board);
  // The key of colour c's pawns alone.
  static uint64_t pawnHash(const Board& board, ColorType c);

  static uint64_t castleCode(ColorType c, int state) {
    return c == White ? w_castle_status[state] : b_castle_status[state];
  }
  static uint64_t withSide(uint64_t key, ColorType side) {
    return (key & ~SideBit) | (uint64_t(side == White) << 63);
  }
};

}  // namespace merlon
