// MateSearch.cpp: game move filter, mate test and the full-width two-move search.
#include "puzzle/library/MateSearch.h"

namespace tarnwick {

using merlon::Board;
using merlon::Move;

// Compacts the generator's legal moves into `out` in generation order and returns how many it
// kept. `out` must have room for MaxMoves entries. The mate tests and searches below all list
// moves through this function, so they share one rule set.
int gameMoves(const Board& board, Move* out) {
  Move all[merlon::MaxMoves];
  const int count = merlon::GenerateLegalMoves(board, all);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const Move m = all[i];
    if (merlon::IsEnPassant(m) || merlon::IsCastling(m)) continue;
    // A White pawn with one promotion square gives four legal moves, of which queen and knight
    // stay; a Black pawn keeps only the queen.
    if (merlon::IsPromotion(m)) {
      const merlon::PieceType to = merlon::PromoteTo(m);
      if (board.sideToMove == merlon::White ? (to != merlon::Queen && to != merlon::Knight)
                                            : to != merlon::Queen)
        continue;
    }
    out[n++] = m;
  }
  return n;
}

// The check test comes first, so a side with no moves that is not in check, a stalemate, is not
// mated. A king whose only legal escape is an en-passant capture counts as mated here.
bool isMated(Board& board) {
  if (!board.inCheck()) return false;
  Move replies[merlon::MaxMoves];
  return gameMoves(board, replies) == 0;
}

// Tries each move, asks whether the opponent is now mated, and takes the move back. `out` needs
// room for MaxMoves entries.
int matingMoves(Board& board, Move* out, SearchStats& stats) {
  Move moves[merlon::MaxMoves];
  const int count = gameMoves(board, moves);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const merlon::BoardState saved = board.state;
    board.doMove(moves[i]);
    ++stats.nodes;
    if (isMated(board)) out[n++] = moves[i];
    board.undoMove(moves[i], saved);
  }
  return n;
}

namespace {

// Same test as matingMoves, but it stops at the first mate, since its callers only need to know
// whether one exists.
bool hasMate(Board& board, SearchStats& stats) {
  Move moves[merlon::MaxMoves];
  const int count = gameMoves(board, moves);
  for (int i = 0; i < count; ++i) {
    const merlon::BoardState saved = board.state;
    board.doMove(moves[i]);
    ++stats.nodes;
    const bool mate = isMated(board);
    // The move is undone before the early return, so the caller gets its board back on both paths.
    board.undoMove(moves[i], saved);
    if (mate) return true;
  }
  return false;
}

}  // namespace

FirstMoveResult judgeFirstMove(Board& board, Move first, SearchStats& stats) {
  const merlon::BoardState saved = board.state;
  board.doMove(first);
  ++stats.nodes;
  Move replies[merlon::MaxMoves];
  const int count = gameMoves(board, replies);
  FirstMoveResult result = FirstMoveResult::MatesInTwo;
  // With no Black reply the answer is settled here: check makes it mate at once, no check makes it
  // stalemate, which fails.
  if (count == 0) {
    result = board.inCheck() ? FirstMoveResult::MatesAtOnce : FirstMoveResult::Fails;
  } else {
    // One reply without a mating answer ends the loop, because the first move must work against
    // every reply.
    for (int i = 0; i < count && result == FirstMoveResult::MatesInTwo; ++i) {
      const merlon::BoardState before = board.state;
      board.doMove(replies[i]);
      ++stats.nodes;
      if (!hasMate(board, stats)) result = FirstMoveResult::Fails;
      board.undoMove(replies[i], before);
    }
  }
  board.undoMove(first, saved);
  return result;
}

// Returns 0 also when `first` leaves Black no move at all, so a caller must tell mate at once or
// stalemate apart with judgeFirstMove. With limit 2, a move with three refutations returns 2,
// which then means "two or more". `found` needs room for `limit` moves.
int refutationsOf(Board& board, Move first, int limit, Move* found, SearchStats& stats) {
  const merlon::BoardState saved = board.state;
  board.doMove(first);
  ++stats.nodes;
  Move replies[merlon::MaxMoves];
  const int count = gameMoves(board, replies);
  int n = 0;
  for (int i = 0; i < count && n < limit; ++i) {
    const merlon::BoardState before = board.state;
    board.doMove(replies[i]);
    ++stats.nodes;
    if (!hasMate(board, stats)) found[n++] = replies[i];
    board.undoMove(replies[i], before);
  }
  board.undoMove(first, saved);
  return n;
}

}  // namespace tarnwick
