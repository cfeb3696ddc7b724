// perft.cpp: perft counting through doMove/undoMove, with and without bulk counting at the leaves.
#include "engine/perft.h"

#include "engine/movegen.h"
#include "engine/notation.h"

namespace merlon {

namespace {

// What the legality tests of one node share, computed once before its moves. The node must not
// be in check (evasions are legal as generated). A move is legal when its piece is not pinned;
// only moves from the squares in `careful` need a closer look: the king, the pinned pieces,
// and the pawns that could take en passant (two pawns leave one rank, which no pin shows).
struct NodeGuard {
  Square king;
  Bitboard pinned;
  Bitboard careful;

  explicit NodeGuard(const Board& b)
      : king(b.kingPos[b.sideToMove]), pinned(b.pinnedPieces(b.sideToMove)), careful(pinned) {
    if (king != InvalidSquare) careful.set(king);
    if (b.state.epSquare != InvalidSquare)
      careful |=
          Attacks::ep_mask[FileOf(b.state.epSquare)][b.oppositeSide()] & b.pawnBits[b.sideToMove];
  }

  bool legal(const Board& b, Move m) const {
    const Square from = StartSquare(m);
    if (!careful.isSet(from)) return true;
    if (PieceMoved(m) == King || IsEnPassant(m)) return Perft::legalBeforeMove(b, m);
    return !pinned.isSet(from) ||
           Attacks::directions[king][DestSquare(m)] == Attacks::directions[king][from];
  }
};

// Flattened so that doMove and undoMove are inlined at both of their call sites.
template <bool Bulk>
[[gnu::flatten]] uint64_t countFrom(Board& b, int depth) {
  Move moves[MaxMoves];
  MoveGenerator gen(b);
  const bool check = b.checkStatus() == InCheck;
  // Every undoMove restores the same state, so one copy serves the whole loop (copying it
  // afresh right after undoMove wrote it would also stall on store forwarding).
  const BoardState saved = b.state;
  uint64_t nodes = 0;
  if (check) {
    // Evasions are legal as generated.
    const int n = gen.generateEvasions(moves);
    if (Bulk && depth == 1) return uint64_t(n);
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
  int n = gen.generateCaptures(moves, b.occupiedBy[b.oppositeSide()]);
  n += gen.generateNonCaptures(moves + n);
  const NodeGuard guard(b);
  if (depth == 1) {
    for (int i = 0; i < n; ++i) {
      const Move m = moves[i];
      if (!guard.legal(b, m)) continue;
      ++nodes;
      if (!Bulk) {
        b.doMove(m);
        b.undoMove(m, saved);
      }
    }
    return nodes;
  }
  for (int i = 0; i < n; ++i) {
    const Move m = moves[i];
    if (!guard.legal(b, m)) continue;
    b.doMove(m);
    b.checkStatus(m);
    nodes += countFrom<Bulk>(b, depth - 1);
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
    if (b.kingPos[opp] != InvalidSquare && Attacks::king_attacks[to].isSet(b.kingPos[opp]))
      return false;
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

uint64_t Perft::count(Board& board, int depth) {
  return depth <= 0 ? 1 : countFrom<false>(board, depth);
}

uint64_t Perft::countBulk(Board& board, int depth) {
  return depth <= 0 ? 1 : countFrom<true>(board, depth);
}

std::vector<Perft::Division> Perft::divide(Board& board, int depth, bool bulk) {
  std::vector<Division> result;
  Move moves[MaxMoves];
  const int n = GenerateLegalMoves(board, moves);
  for (int i = 0; i < n; ++i) {
    const BoardState saved = board.state;
    board.doMove(moves[i]);
    board.checkStatus(moves[i]);
    const uint64_t nodes = depth <= 1 ? 1
                           : bulk     ? countBulk(board, depth - 1)
                                      : count(board, depth - 1);
    board.undoMove(moves[i], saved);
    result.push_back({Notation::image(board, moves[i], Notation::UCI_OUT), nodes});
  }
  return result;
}

}  // namespace merlon
