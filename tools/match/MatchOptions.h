// MatchOptions.h: the command line of merlon-match.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/match/EloStats.h"
#include "tools/match/GameRunner.h"
#include "tools/match/Player.h"

namespace merlon::match {

struct MatchOptions {
  std::vector<EngineConfig> engines;  // exactly two
  std::string openingsPath;
  int games = 0;  // 0: every opening with both colours
  int concurrency = 1;
  std::string pgnPath;  // "" : no PGN
  GameSettings settings;
  std::optional<Sprt> sprt;
  unsigned seed = 0;  // 0: openings in file order; else shuffled with this seed
  bool quiet = false;
};

void printUsage(std::ostream& out);
// false with a message in `error` on anything it cannot read.
bool parseMatchOptions(const std::vector<std::string>& args, MatchOptions& options,
                       std::string& error);

}  // namespace merlon::match
