// Referee.h: when a game is over: the rules (mate, stalemate, repetition, fifty moves, no
// mating material) and the optional adjudication on the engines' own scores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/board.h"

namespace merlon::match {

enum class Result { None, WhiteWins, BlackWins, Draw };

struct Verdict {
  Result result = Result::None;
  std::string reason;  // for the PGN's Termination comment, e.g. "checkmate"
};

const char* resultText(Result r);  // "1-0", "0-1", "1/2-1/2", "*"

// The game's record as the referee sees it: the position keys since the start (one per
// position reached, the start included) and the board now.
struct GameRecord {
  Board board;
  std::vector<uint64_t> keys;
  int halfMoves = 0;  // plies since a capture or pawn move
};

// The rules alone, after the last move was played on record.board.
Verdict judgeByRules(GameRecord& record);

// Neither side can mate by any series of legal moves: bare kings, one minor piece, or bishops
// only, all on squares of one colour.
bool insufficientMaterial(const Board& board);

// Score adjudication. Scores are centipawns from the point of view of the side that made each
// move (mates as +-30000), one per ply, oldest first.
struct ScoreRules {
  int resignScore = 0;    // 0: off; else a side at or below -resignScore ...
  int resignMoves = 3;    // ... for this many of its moves in a row, with the opponent agreeing
  int drawScore = -1;     // <0: off; else both sides within +-drawScore ...
  int drawMoves = 8;      // ... for this many moves each in a row ...
  int drawFromMove = 40;  // ... once the game has reached this move number
};
Verdict judgeByScores(const std::vector<int>& scores, int fullMoveNumber, const ScoreRules& rules,
                      bool whiteMovedLast);

}  // namespace merlon::match
