// kpk.h: the king-and-pawn-against-king bitbase, built once by retrograde analysis.
#pragma once

#include <cstdint>

#include "engine/types.h"

namespace merlon {

// Two tables of 48 x 64 x 64 bits, laid out for a white pawn: bit index
// ((pawn - 8) << 12) | (strong king << 6) | weak king; set means the pawn side wins. Built on
// first use (about 1 ms); thread-safe to call from any thread.
struct KPK {
  // Non-zero when the pawn side wins. For a black pawn the squares are mirrored first.
  static int lookupBitbase(Square strongKing, Square pawn, Square weakKing, ColorType strongSide,
                           ColorType sideToMove);
  static void init();
};

inline Square Flip(Square sq) {
  return sq ^ 56;
}

}  // namespace merlon
