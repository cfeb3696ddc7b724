// kpk.cpp: retrograde generation of the king-and-pawn-against-king bitbase.
//
// Positions are classified for White holding the pawn. A position is won when White to move
// has a move into a won Black-to-move position (or queens safely), or when every move of Black
// to move leads to a won position and Black has a move. Everything else is a draw; the passes
// repeat until nothing changes.
#include "engine/kpk.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace merlon {

namespace {

constexpr int TableBits = 48 * 64 * 64;
uint8_t wonWhiteToMove[TableBits / 8];
uint8_t wonBlackToMove[TableBits / 8];
std::once_flag built;

int index(Square pawn, Square wk, Square bk) {
  return ((pawn - 8) << 12) | (wk << 6) | bk;
}
bool bit(const uint8_t* t, int i) {
  return (t[i >> 3] >> (i & 7)) & 1;
}
void setBit(uint8_t* t, int i) {
  t[i >> 3] |= uint8_t(1 << (i & 7));
}

int dist(Square a, Square b) {
  return std::max(std::abs(FileOf(a) - FileOf(b)), std::abs(RankOf(a) - RankOf(b)));
}
bool pawnAttacks(Square pawn, Square sq) {
  return RankOf(sq) == RankOf(pawn) + 1 && std::abs(FileOf(sq) - FileOf(pawn)) == 1;
}

// King steps from sq, as a list ended by -1.
int kingSteps(Square sq, Square* out) {
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      if (!df && !dr) continue;
      const int f = FileOf(sq) + df, r = RankOf(sq) + dr;
      if (f >= 0 && f < 8 && r >= 0 && r < 8) out[n++] = MakeSquare(f, r);
    }
  return n;
}

enum Status { Illegal, Unknown, Won };

// Legal as a White-to-move position: distinct squares, kings apart, Black not in check.
bool legalWhiteToMove(Square pawn, Square wk, Square bk) {
  return wk != bk && wk != pawn && bk != pawn && dist(wk, bk) > 1 && !pawnAttacks(pawn, bk);
}
bool legalBlackToMove(Square pawn, Square wk, Square bk) {
  return wk != bk && wk != pawn && bk != pawn && dist(wk, bk) > 1;
}

bool whiteWins(Square pawn, Square wk, Square bk) {
  Square steps[8];
  const int n = kingSteps(wk, steps);
  for (int i = 0; i < n; ++i) {
    const Square to = steps[i];
    if (to == pawn || dist(to, bk) <= 1) continue;
    if (bit(wonBlackToMove, index(pawn, to, bk))) return true;
  }
  const Square one = pawn + 8;
  if (one == wk || one == bk) return false;
  if (RankOf(one) == 7) {
    // Queening wins unless the bare king can take the queen; a stalemated king next to a
    // queen on the eighth rank cannot arise since the queen would be en prise or give check.
    return dist(bk, one) > 1 || dist(wk, one) == 1;
  }
  if (bit(wonBlackToMove, index(one, wk, bk))) return true;
  if (RankOf(pawn) == 1) {
    const Square two = pawn + 16;
    if (two != wk && two != bk && bit(wonBlackToMove, index(two, wk, bk))) return true;
  }
  return false;
}

bool blackLoses(Square pawn, Square wk, Square bk) {
  Square steps[8];
  const int n = kingSteps(bk, steps);
  bool anyMove = false;
  for (int i = 0; i < n; ++i) {
    const Square to = steps[i];
    if (dist(to, wk) <= 1 || pawnAttacks(pawn, to)) continue;
    if (to == pawn) return false;  // the pawn falls, undefended
    anyMove = true;
    if (!bit(wonWhiteToMove, index(pawn, wk, to))) return false;
  }
  return anyMove;  // no move: stalemate, since a pawn alone can only check, never mate here
}

void build() {
  bool changed = true;
  while (changed) {
    changed = false;
    for (Square pawn = 8; pawn < 56; ++pawn) {
      for (Square wk = 0; wk < 64; ++wk) {
        for (Square bk = 0; bk < 64; ++bk) {
          const int i = index(pawn, wk, bk);
          if (!bit(wonWhiteToMove, i) && legalWhiteToMove(pawn, wk, bk) &&
              whiteWins(pawn, wk, bk)) {
            setBit(wonWhiteToMove, i);
            changed = true;
          }
          if (!bit(wonBlackToMove, i) && legalBlackToMove(pawn, wk, bk) &&
              blackLoses(pawn, wk, bk)) {
            setBit(wonBlackToMove, i);
            changed = true;
          }
        }
      }
    }
  }
}

}  // namespace

void KPK::init() {
  std::call_once(built, build);
}

int KPK::lookupBitbase(Square strongKing, Square pawn, Square weakKing, ColorType strongSide,
                       ColorType sideToMove) {
  init();
  if (strongSide == Black) {
    strongKing = Flip(strongKing);
    pawn = Flip(pawn);
    weakKing = Flip(weakKing);
  }
  if (pawn < 8 || pawn > 55) return 0;
  const int i = index(pawn, strongKing, weakKing);
  return bit(sideToMove == strongSide ? wonWhiteToMove : wonBlackToMove, i) ? 1 : 0;
}

}  // namespace merlon
