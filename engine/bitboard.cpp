// bitboard.cpp: the single-square masks.
#include "engine/bitboard.h"

namespace merlon {

Bitboard Bitboard::mask[64];

void Bitboard::init() {
  for (Square sq = 0; sq < 64; ++sq) mask[sq] = Bitboard(uint64_t(1) << sq);
}

}  // namespace merlon
