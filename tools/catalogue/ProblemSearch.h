// ProblemSearch.h: exhaustive full-width mate search under the game's move rules.
#pragma once
#include <cstdint>
#include <string>
#include "engine/board.h"
#include "engine/move.h"
#include "engine/movegen.h"
#include "play/rules/PlainBoard.h"

namespace tarnwick::catalogue {

// The moves a side can really make in the game, from the legal chess moves of `board`: no
// castling and no en passant for either side (the board layer's position text has neither and
// its piece rules offer neither); White promotes only to queen or knight (the two buttons of
// the promotion pop-up); a Black pawn that reaches rank 1 always becomes a queen, so Black's
// other promotions are dropped as the same reply.
int gameMoves(const merlon::Board& board, merlon::Move* out);

// The side to move is checkmated under those rules.
bool isMated(merlon::Board& board);

// Counts positions visited, for the figures of a run.
struct SearchStats {
  std::int64_t nodes = 0;
};

// The outcome of one White first move in a White-to-move position.
enum class FirstMoveResult { MatesAtOnce, MatesInTwo, Fails };

// Plays `first` and looks at every Black reply and every White second move; never prunes, so a
// quiet key in zugzwang is found like any other. `board` is restored before returning.
FirstMoveResult judgeFirstMove(merlon::Board& board, merlon::Move first, SearchStats& stats);

// Every legal White second move that mates, in the position with White to move.
int matingMoves(merlon::Board& board, merlon::Move* out, SearchStats& stats);

// The catalogue token of a move: the moving piece's German letter (a promotion is still a
// pawn move), then the destination, e.g. "Dh5", "Bc8".
std::string moveToken(merlon::Move move);

// The engine board's squares as the board layer would hold them.
PlainBoard plainFromEngine(const merlon::Board& board);

}  // namespace tarnwick::catalogue
