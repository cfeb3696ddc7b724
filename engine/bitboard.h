// bitboard.h: a set of squares as one 64-bit word (bit n = square n) and its operations.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace merlon {

// A plain value type: cheap to copy, no invariants beyond the 64 bits. Scans return
// InvalidSquare (127) on an empty set so callers can test one value.
struct Bitboard {
  uint64_t value = 0;

  constexpr Bitboard() = default;
  constexpr explicit Bitboard(uint64_t v) : value(v) {}

  static Bitboard mask[64];  // mask[sq]: the set holding sq alone

  // Fills mask. Safe to call again; the result is the same tables.
  static void init();

  void set(Square sq) { value |= uint64_t(1) << sq; }
  void clear(Square sq) { value &= ~(uint64_t(1) << sq); }
  bool isSet(Square sq) const { return (value >> sq) & 1; }
  void setClear(const Bitboard& other) { value ^= other.value; }
  void clear() { value = 0; }

  bool isClear() const { return value == 0; }
  explicit operator bool() const { return value != 0; }

  Square firstOne() const { return value ? Square(__builtin_ctzll(value)) : InvalidSquare; }
  Square highestOne() const { return value ? Square(63 - __builtin_clzll(value)) : InvalidSquare; }
  // Pops the lowest square into sq; false (sq untouched) when the set is empty.
  bool iterate(Square& sq) {
    if (!value) return false;
    sq = Square(__builtin_ctzll(value));
    value &= value - 1;
    return true;
  }
  int bitCount() const { return __builtin_popcountll(value); }
  // One rank towards rank 1 / rank 8.
  Bitboard shr8() const { return Bitboard(value >> 8); }
  Bitboard shl8() const { return Bitboard(value << 8); }

  friend constexpr Bitboard operator&(Bitboard a, Bitboard b) {
    return Bitboard(a.value & b.value);
  }
  friend constexpr Bitboard operator|(Bitboard a, Bitboard b) {
    return Bitboard(a.value | b.value);
  }
  friend constexpr Bitboard operator^(Bitboard a, Bitboard b) {
    return Bitboard(a.value ^ b.value);
  }
  friend constexpr Bitboard operator~(Bitboard a) { return Bitboard(~a.value); }
  friend constexpr bool operator==(Bitboard a, Bitboard b) { return a.value == b.value; }
  Bitboard& operator&=(Bitboard b) {
    value &= b.value;
    return *this;
  }
  Bitboard& operator|=(Bitboard b) {
    value |= b.value;
    return *this;
  }
  Bitboard& operator^=(Bitboard b) {
    value ^= b.value;
    return *this;
  }
};

}  // namespace merlon
