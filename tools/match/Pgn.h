// Pgn.h: a played game as a PGN record (seven tag roster, the start position, the time
// control, and each move's score, depth and time as a comment).
#pragma once

#include <ostream>
#include <string>

#include "tools/match/GameRunner.h"

namespace merlon::match {

struct PgnHeader {
  std::string event = "merlon-match";
  std::string date;  // "YYYY.MM.DD"; "????.??.??" when empty
  int round = 1;
  std::string timeControl;  // "10+0.1"
  std::string opening;      // the opening's name, as an Opening tag when not empty
};

void writePgn(std::ostream& out, const GameResult& game, const PgnHeader& header);

}  // namespace merlon::match
