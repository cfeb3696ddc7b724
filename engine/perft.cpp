// perft.cpp: perft counting through doMove/undoMove, with and without bulk counting at the leaves.
#include "engine/perft.h"

#include "engine/movegen.h"
#include "engine/notation.h"

namespace merlon {

namespace {

// What the legality tests of one node share, computed once before its moves: the mover's king
// and the pieces pinned to it. The node must not be in check (evasions are legal as generated).
struct NodeGuard {
  Square king;
  Bitboard pinned;

  explicit NodeGuard(const Board& b) : king(b.kingPos[b.sideToMove]), pinned(b.pinnedPieces(b.sideToMove)) {}

  // Whether pseudo-legal m keeps the king safe, judged before it is made. A piece that is not
  // pinned cannot expose the king, and a pinned one only when it leaves the line; only king
  // moves and en passant (two pawns leave one rank) need a look at the attackers.
  bool legal(const Board& b, Move m) const {
    const Square from = StartSquare(m);
    if (PieceMoved(m) == King || IsEnPassant(m)) return Perft::legalBeforeMove(b, m);
    return !pinned.isSet(from) || Attacks::directions[king][DestSquare(m)] == Attacks::directions[king][from];
  }
};

template <bool Bulk>
uint64_t countFrom(Board& b, int depth) {
  Move moves[MaxMoves];
  MoveGenerator gen(b);
  const bool check = b.checkStatus() == InCheck;
  int n;
  if (check) {
    n = gen.generateEvasions(moves);
    if (Bulk && depth == 1) return uint64_t(n);
  } else {
    n = gen.generateCaptures(moves, b.occupiedBy[b.oppositeSide()]);
    n += gen.generateNonCaptures(moves + n);
    // Drop the illegal moves first, so the loop below makes only legal ones.
    const NodeGuard guard(b);
    int legal = 0;
    for (int i = 0; i < n; ++i) {
      moves[legal] = moves[i];
      legal += guard.legal(b, moves[i]);
    }
    n = legal;
    if (Bulk && depth == 1) return uint64_t(n);
  }
  uint64_t nodes = 0;
  // Every undoMove restores the same state, so one copy serves the whole loop (copying it
  // afresh right after undoMove wrote it would also stall on store forwarding).
  const BoardState saved = b.state;
  for (int i = 0; i < n; ++i) {
    const Move m = moves[i];
    b.doMove(m);
    if (depth == 1) {
      ++nodes;
    } else {
      b.checkStatus(m);
      nodes += countFrom<Bulk>(b, depth - 1);
    }
    b.undoMove(m, saved);
  }
  return nodes;
}

}  // namespace

bool Perft::legalBeforeMove(const Board& b, Move m) {
  const ColorType side = b.sideToMove, opp = b.oppositeSide();
  if (IsCastling(m)) return true;
  const Square from = StartSquare(m), to = DestSquare(m);
  if (PieceMoved(m) == King) {
    Bitboard occ = b.occupied;
    occ.clear(from);
    if (Attacks::pawn_attacks[to][opp] & b.pawnBits[opp]) return false;
    if (Attacks::knight_attacks[to] & b.knightBits[opp]) return false;
    if (b.kingPos[opp] != InvalidSquare && Attacks::king_attacks[to].isSet(b.kingPos[opp])) return false;
    Bitboard rq = b.rookBits[opp] | b.queenBits[opp], bq = b.bishopBits[opp] | b.queenBits[opp];
    rq.clear(to);
    bq.clear(to);
    return !(Attacks::rookAttacks(to, occ) & rq) && !(Attacks::bishopAttacks(to, occ) & bq);
  }
  if (IsEnPassant(m)) {
    Board copy(b);
    copy.doMove(m);
    return copy.wasLegal(m);
  }
  return !b.isPinned(side, from, to);
}

uint64_t Perft::count(Board& board, int depth) { return depth <= 0 ? 1 : countFrom<false>(board, depth); }

uint64_t Perft::countBulk(Board& board, int depth) { return depth <= 0 ? 1 : countFrom<true>(board, depth); }

std::vector<Perft::Division> Perft::divide(Board& board, int depth, bool bulk) {
  std::vector<Division> result;
  Move moves[MaxMoves];
  const int n = GenerateLegalMoves(board, moves);
  for (int i = 0; i < n; ++i) {
    const BoardState saved = board.state;
    board.doMove(moves[i]);
    board.checkStatus(moves[i]);
    const uint64_t nodes = depth <= 1 ? 1 : bulk ? countBulk(board, depth - 1) : count(board, depth - 1);
    board.undoMove(moves[i], saved);
    result.push_back({Notation::image(board, moves[i], Notation::UCI_OUT), nodes});
  }
  return result;
}

}  // namespace merlon
