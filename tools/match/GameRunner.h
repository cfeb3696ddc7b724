// GameRunner.h: one game between two started engines: clocks with increment, legality by our
// own move generator, the referee after every move, and the record for the PGN.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/match/Player.h"
#include "tools/match/Referee.h"

namespace merlon::match {

struct TimeControl {
  int64_t baseMs = 10000;
  int64_t incMs = 100;
  int64_t marginMs = 200;  // a move this late past the flag still counts (pipe and scheduler lag)
  std::string pgnText() const;  // "10+0.1"
};

struct PlayedMove {
  std::string san;
  std::string uci;
  int scoreCp = 0;
  bool hasScore = false;
  int depth = 0;
  int64_t ms = 0;
};

struct GameResult {
  std::string startFen;
  std::string whiteName, blackName;
  std::vector<PlayedMove> moves;
  Verdict verdict;
  std::string finalFen;
};

struct GameSettings {
  TimeControl clock;
  ScoreRules scores;
  int maxPlies = 600;  // a draw beyond this (the referee's rules end nearly every game earlier)
};

// Plays from `startFen`; `white` and `black` must be started. An engine that sends an illegal
// or no move, or overruns its clock, loses (a draw when the other side cannot mate).
GameResult playGame(Player& white, Player& black, const std::string& startFen,
                    const GameSettings& settings);

}  // namespace merlon::match
