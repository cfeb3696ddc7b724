// MateSearch.h: the game's own moves and the exhaustive full-width mate-in-two search over them.
#pragma once
#include <cstdint>

#include "engine/board.h"
#include "engine/move.h"
#include "engine/movegen.h"

namespace tarnwick {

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

// The Black replies to `first` that leave White no mate, counted up to `limit` (so a caller
// that only needs "none, one or more" stops early). `board` is restored.
int refutationsOf(merlon::Board& board, merlon::Move first, int limit, merlon::Move* found,
                  SearchStats& stats);

}  // namespace tarnwick
