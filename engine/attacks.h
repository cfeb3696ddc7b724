// attacks.h: precomputed attack tables, ray masks and the magic tables of the sliding pieces.
#pragma once

#include <cstdint>

#include "engine/bitboard.h"
#include "engine/types.h"

namespace merlon {

// One slider square's magic record. The attack set for occupancy occ is
// attacks[((occ & mask) * magic) >> (32 + shift)], where shift keeps the meaning of the shift
// tables (32 minus the number of relevant bits) and the extra 32 accounts for the 64-bit multiply.
struct MagicData {
  Bitboard mask;            // relevant occupancy: the rays without their last square
  uint64_t magic;           // multiplier; no destructive collision over all subsets of mask
  uint8_t shift;            // 32 - bit count of mask
  const Bitboard* attacks;  // this square's slice of the shared attack array
};

// Static tables, built by init() at engine start-up and read-only afterwards; every thread may
// read them. init() may run again while no search runs and rebuilds the same contents.
struct Attacks {
  static Bitboard knight_attacks[64];
  static Bitboard king_attacks[64];
  // pawn_attacks[sq][c]: the squares FROM which a pawn of colour c attacks sq. The squares a
  // pawn of colour c on sq attacks are therefore pawn_attacks[sq][1 - c].
  static Bitboard pawn_attacks[64][2];
  // The step (+-1, +-8, +-7, +-9) from sq1 towards sq2 on a shared line, else 0.
  static int directions[64][64];
  static Bitboard betweenSquares[64][64];  // strictly between, empty when not on one line

  static Bitboard rank_mask_right[64], rank_mask_left[64];
  static Bitboard file_mask_up[64], file_mask_down[64];
  static Bitboard diag_a1_upper_mask[64], diag_a1_lower_mask[64];  // the +9 / -9 rays
  static Bitboard diag_a8_upper_mask[64], diag_a8_lower_mask[64];  // the +7 / -7 rays
  static Bitboard rank_file_mask[64], diag_mask[64];
  static Bitboard diag_a1_mask[64], diag_a8_mask[64];  // the full diagonals through sq
  static Bitboard file_mask[8], rank_mask[8];
  static Bitboard rank7mask[2];
  // ep_mask[file][c]: squares beside `file` on the rank where a pawn of colour c lands after its
  // two-square advance, i.e. where an enemy pawn could take it en passant.
  static Bitboard ep_mask[8][2];

  static const int r_shift[64];
  static const int b_shift[64];
  static const uint64_t r_magic[64];
  static const uint64_t b_magic[64];
  static MagicData rookMagicData[64];
  static MagicData bishopMagicData[64];
  static Bitboard magicmovesrdb[102400];
  static Bitboard magicmovesbdb[5248];

  static void init();
  // init() once per process, unless it has run through here already; safe from any thread.
  // Tables built from these ones (the evaluation's) call it first, so that their contents never
  // depend on which object a program happens to construct first.
  static void ensureInitialised();
  static void initMagicData();

  static Bitboard rookAttacks(Square sq, Bitboard occ) {
    const MagicData& m = rookMagicData[sq];
    return m.attacks[((occ.value & m.mask.value) * m.magic) >> (32 + m.shift)];
  }
  static Bitboard bishopAttacks(Square sq, Bitboard occ) {
    const MagicData& m = bishopMagicData[sq];
    return m.attacks[((occ.value & m.mask.value) * m.magic) >> (32 + m.shift)];
  }
  static Bitboard queenAttacks(Square sq, Bitboard occ) {
    return rookAttacks(sq, occ) | bishopAttacks(sq, occ);
  }

  // Steps of one square along a rank or file (+-1, +-8); the others are diagonal (+-7, +-9).
  static bool isStraight(int dir) { return dir == 1 || dir == -1 || dir == 8 || dir == -8; }
  // The ray from sq in direction dir, sq itself excluded; empty for any other dir.
  static Bitboard rayTowards(Square sq, int dir) {
    switch (dir) {
      case 1:
        return rank_mask_right[sq];
      case -1:
        return rank_mask_left[sq];
      case 8:
        return file_mask_up[sq];
      case -8:
        return file_mask_down[sq];
      case 9:
        return diag_a1_upper_mask[sq];
      case -9:
        return diag_a1_lower_mask[sq];
      case 7:
        return diag_a8_upper_mask[sq];
      case -7:
        return diag_a8_lower_mask[sq];
      default:
        return Bitboard();
    }
  }

  // Slow reference walk used to fill the magic tables; includes the first blocker of each ray.
  static Bitboard slidingAttacks(Square sq, Bitboard occ, bool rook);
};

}  // namespace merlon
