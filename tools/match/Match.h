// Match.h: a match between two engines: the game schedule (each opening with both colours),
// games in parallel, the PGN file, the running score, Elo and the SPRT.
#pragma once

#include <ostream>
#include <string>

#include "tools/match/EloStats.h"
#include "tools/match/MatchOptions.h"

namespace merlon::match {

struct MatchSummary {
  Tally tally;  // from the first engine's side
  int played = 0;
  int engineFaults = 0;  // games lost to a crash, a hang, an illegal move or the flag
  std::string sprtDecision;
  bool ok = false;  // false when the match could not start (error in `error`)
  std::string error;
};

// Plays the match; progress (one line per game unless quiet) and the summary go to `out`.
MatchSummary runMatch(const MatchOptions& options, std::ostream& out);

}  // namespace merlon::match
