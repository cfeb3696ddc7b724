// ProblemSearch.h: the catalogue side of the mate search: move tokens and the board layer's view of
// a board.
#pragma once
#include <cstdint>
#include <string>
#include "engine/board.h"
#include "engine/move.h"
#include "engine/movegen.h"
#include "play/rules/PlainBoard.h"
#include "puzzle/library/MateSearch.h"

namespace tarnwick::catalogue {

// The game's moves and the full-width search live with the problem library, which proves
// imported problems in the game itself.
using tarnwick::FirstMoveResult;
using tarnwick::gameMoves;
using tarnwick::isMated;
using tarnwick::judgeFirstMove;
using tarnwick::matingMoves;
using tarnwick::SearchStats;

// The catalogue token of a move: the moving piece's German letter (a promotion is still a
// pawn move), then the destination, e.g. "Dh5", "Bc8".
std::string moveToken(merlon::Move move);

// The engine board's squares as the board layer would hold them.
PlainBoard plainFromEngine(const merlon::Board& board);

}  // namespace tarnwick::catalogue
