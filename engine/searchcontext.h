// searchcontext.h: per-thread move-ordering state of a search: the killer moves per ply.
#pragma once

#include "engine/move.h"
#include "engine/scores.h"

namespace merlon {

// Owned by one search thread; never shared.
struct SearchContext {
  // One slot per ply 0..MaxPly.
  static constexpr int Plies = MaxPly + 1;

  Move killers1[Plies];
  Move killers2[Plies];

  SearchContext() { clearKiller(); }

  void clearKiller() {
    for (int i = 0; i < Plies; ++i) killers1[i] = killers2[i] = NullMove;
  }
  // A new first killer pushes the old one to the second slot, unless it is the same move.
  void setKiller(Move m, unsigned ply) {
    if (ply >= unsigned(Plies)) return;
    if (!MovesEqual(m, killers1[ply])) killers2[ply] = killers1[ply];
    killers1[ply] = ClearPhaseAndFlags(m);
  }
  void getKillers(unsigned ply, Move& first, Move& second) const {
    if (ply >= unsigned(Plies)) {
      first = second = NullMove;
      return;
    }
    first = killers1[ply];
    second = killers2[ply];
  }
};

}  // namespace merlon
