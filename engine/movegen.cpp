// movegen.cpp: move list generation, the staged move sequence, root moves and validMove.
#include "engine/movegen.h"

#include "engine/history.h"
#include "engine/see.h"

namespace merlon {

namespace {

// The evasion order's key for the hash move: above any capture's score.
constexpr int HashMoveOrder = 10000;

// Takes the check state cached in the board when it is known and otherwise looks for attackers of
// the king. The answer is not written back, so an unknown state is computed again on the next
// call.
inline bool sideInCheck(const Board& b) {
  if (b.state.checkState != CheckUnknown) return b.state.checkState == InCheck;
  return b.anyAttacks(b.kingPos[b.sideToMove], b.oppositeSide());
}

// anyAttacks with a different occupancy (the moving king lifted off its square).
inline bool attackedWith(const Board& b, Square sq, ColorType c, Bitboard occ) {
  // Indexed by the target square and the attacker's colour, the table gives the squares from which
  // a pawn of colour c would hit sq.
  if (Attacks::pawn_attacks[sq][c] & b.pawnBits[c]) return true;
  if (Attacks::knight_attacks[sq] & b.knightBits[c]) return true;
  if (b.kingPos[c] != InvalidSquare && Attacks::king_attacks[sq].isSet(b.kingPos[c])) return true;
  // Queens are tested twice, here along ranks and files and in the next line along diagonals.
  if (Attacks::rookAttacks(sq, occ) & (b.rookBits[c] | b.queenBits[c])) return true;
  return bool(Attacks::bishopAttacks(sq, occ) & (b.bishopBits[c] | b.queenBits[c]));
}

// An en passant capture removes two pawns from one rank, which no pin test sees: play it on
// the occupancy and look for a slider.
bool epLeavesKingSafe(const Board& b, Square from, Square to, Square victim) {
  const ColorType side = b.sideToMove, opp = b.oppositeSide();
  const Square k = b.kingPos[side];
  if (k == InvalidSquare) return true;
  // The occupancy as it will be after the capture: both pawns gone, ours on its new square. With a
  // white king on a5, pawns on d5 and e5 and a black rook on h5, exd6 empties both d5 and e5, and
  // the rook then reaches the king.
  Bitboard occ = b.occupied;
  occ.clear(from);
  occ.clear(victim);
  occ.set(to);
  if (Attacks::rookAttacks(k, occ) & (b.rookBits[opp] | b.queenBits[opp])) return false;
  if (Attacks::bishopAttacks(k, occ) & (b.bishopBits[opp] | b.queenBits[opp])) return false;
  Bitboard pawns = b.pawnBits[opp];
  // The victim may itself be the pawn giving check, and once captured it must not count as an
  // attacker.
  pawns.clear(victim);
  if (Attacks::pawn_attacks[k][opp] & pawns) return false;
  return !(Attacks::knight_attacks[k] & b.knightBits[opp]) &&
         !(b.kingPos[opp] != InvalidSquare && Attacks::king_attacks[k].isSet(b.kingPos[opp]));
}

inline int lastRankOf(ColorType c) {
  return c == White ? 7 : 0;
}

}  // namespace

// Nothing is generated here. nextMove and nextEvasion build their batches on demand, so a caller
// that stops after an early move never pays for the later stages. Use one of the two for a given
// generator, because both advance the same phase_, index_ and batch.
MoveGenerator::MoveGenerator(const Board& board, SearchContext* context, unsigned ply,
                             Move hashMove, bool master)
    : board_(board), context_(context), ply_(ply), hashMove_(hashMove), master_(master) {}

// ---------------------------------------------------------------------------------------------
// List generation

int MoveGenerator::addPawnMoves(Move* moves, int n, Square from, Square to, PieceType captured) {
  if (RankOf(to) == lastRankOf(board_.sideToMove)) {
    moves[n++] = CreateMove(from, to, Pawn, captured, Queen, Promotion);
    moves[n++] = CreateMove(from, to, Pawn, captured, Knight, Promotion);
    // Rook and bishop promotions are added at ply 0 only. At any other ply a promotion square
    // yields two moves, queen and knight, so such a list does not hold every legal move.
    if (ply_ == 0) {
      moves[n++] = CreateMove(from, to, Pawn, captured, Rook, Promotion);
      moves[n++] = CreateMove(from, to, Pawn, captured, Bishop, Promotion);
    }
  } else {
    moves[n++] = CreateMove(from, to, Pawn, captured);
  }
  return n;
}

// Turns the side to move into a template argument, so that the shifts and steps below are chosen
// at compile time.
int MoveGenerator::generateCaptures(Move* moves, Bitboard targets) {
  return board_.sideToMove == White ? generateCaptures<White>(moves, targets)
                                    : generateCaptures<Black>(moves, targets);
}

// Moves onto `targets` are pseudo-legal: a pinned piece may still be listed, and a king move may
// enter an attacked square, so callers must test legality afterwards. Push promotions and en
// passant come out whatever `targets` holds.
template <ColorType side>
int MoveGenerator::generateCaptures(Move* moves, Bitboard targets) {
  const Board& b = board_;
  constexpr ColorType opp = OppositeColor(side);
  // These masks stop captures from wrapping round the board edge: a white pawn on a2 (8) shifted
  // by 7 would land on h2 (15).
  const Bitboard notA = ~Attacks::file_mask[0], notH = ~Attacks::file_mask[7];
  int n = 0;
  Square to;

  // Pawn captures towards the a-file, then towards the h-file.
  const uint64_t pawns = b.pawnBits[side].value;
  // A pawn needs an enemy on its diagonal, so empty squares that a caller may have put in
  // `targets` are dropped for pawns.
  const Bitboard pawnTargets = targets & b.occupiedBy[opp];
  Bitboard left =
      side == White ? Bitboard((pawns & notA.value) << 7) : Bitboard((pawns & notA.value) >> 9);
  Bitboard right =
      side == White ? Bitboard((pawns & notH.value) << 9) : Bitboard((pawns & notH.value) >> 7);
  left &= pawnTargets;
  right &= pawnTargets;
  // The step leads back from a destination to its origin: for White, d5 (35) minus 7 is e4 (28).
  // Black's steps are negative, so subtracting them moves up the board.
  const int leftStep = side == White ? 7 : -9, rightStep = side == White ? 9 : -7;
  while (left.iterate(to))
    n = addPawnMoves(moves, n, to - leftStep, to, TypeOfPiece(b.squares[to]));
  while (right.iterate(to))
    n = addPawnMoves(moves, n, to - rightStep, to, TypeOfPiece(b.squares[to]));

  // Pushes to the last rank: promotions come with the captures whatever the targets.
  const int push = side == White ? 8 : -8;
  // generateNonCaptures leaves out exactly these pawns, so no push is listed in both halves of the
  // full list.
  Bitboard promos = b.pawnBits[side] & Attacks::rank7mask[side];
  promos = side == White ? promos.shl8() : promos.shr8();
  promos &= ~b.occupied;
  while (promos.iterate(to)) n = addPawnMoves(moves, n, to - push, to, Empty);

  // En passant: from beside the pawn that just advanced to the square behind it.
  if (b.state.epSquare != InvalidSquare) {
    // epSquare is the square of the pawn to be captured, not the one it passed over. With a black
    // pawn on d5 (35), a white taker lands on d6 (43).
    const Square ep = b.state.epSquare, dest = ep + push;
    if (b.squares[dest] == EmptyPiece) {
      Bitboard takers = Attacks::ep_mask[FileOf(ep)][opp] & b.pawnBits[side];
      Square from;
      while (takers.iterate(from))
        moves[n++] = CreateMove(from, dest, Pawn, Pawn, Empty, EnPassant);
    }
  }

  Square from;
  Bitboard pieces = b.knightBits[side];
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::knight_attacks[from] & targets;
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, Knight, TypeOfPiece(b.squares[to]));
  }
  // The set mixes two piece types, so the mover's type is read from the board. Queens appear again
  // in the rook loop, but diagonal and straight destinations never overlap, so no move is doubled.
  pieces = b.bishopBits[side] | b.queenBits[side];
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::bishopAttacks(from, b.occupied) & targets;
    const PieceType mover = TypeOfPiece(b.squares[from]);
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, mover, TypeOfPiece(b.squares[to]));
  }
  pieces = b.rookBits[side] | b.queenBits[side];
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::rookAttacks(from, b.occupied) & targets;
    const PieceType mover = TypeOfPiece(b.squares[from]);
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, mover, TypeOfPiece(b.squares[to]));
  }
  if (b.kingPos[side] != InvalidSquare) {
    from = b.kingPos[side];
    Bitboard t = Attacks::king_attacks[from] & targets;
    // Only contact with the enemy king is ruled out here. Squares attacked by other pieces stay in
    // the list until the legality test.
    if (b.kingPos[opp] != InvalidSquare) t &= ~Attacks::king_attacks[b.kingPos[opp]];
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, King, TypeOfPiece(b.squares[to]));
  }
  return n;
}

// Lists moves to empty squares, without promotions. Castling is tested completely here, including
// attacks on the king's path; the other moves are pseudo-legal, as in generateCaptures.
int MoveGenerator::generateNonCaptures(Move* moves) {
  const Board& b = board_;
  const ColorType side = b.sideToMove, opp = b.oppositeSide();
  const Bitboard empty = ~b.occupied;
  int n = 0;
  Square from, to;

  // Castling. Besides the rights, the king and rook must stand on their squares: a FEN may
  // claim rights the placement cannot honour, and making such a move would corrupt the board.
  // The empty path is tested first: it is the cheapest test and the one that fails most.
  const CastleType cs = b.state.castling[side];
  // This relies on the order of CastleType: the values up to CanCastleQSide must be the ones that
  // still hold a right.
  if (cs <= CanCastleQSide) {
    // The king side needs f and g empty (bits 5 and 6), the queen side b, c and d (bits 1 to 3);
    // the shift by 56 moves both to the eighth rank. The b-file square must be empty but may be
    // attacked, since the king does not cross it.
    static constexpr uint64_t kingPath[2] = {0x60ULL, 0x60ULL << 56},
                              queenPath[2] = {0x0EULL, 0x0EULL << 56};
    const Square kingHome = 4 + 56 * int(side);
    const Piece rook = int(Rook) + 8 * int(side);
    if (cs != CanCastleQSide && !(b.occupied.value & kingPath[side]) &&
        b.kingPos[side] == kingHome && b.squares[kingHome + 3] == rook && !sideInCheck(b) &&
        !b.anyAttacks(kingHome + 1, opp) && !b.anyAttacks(kingHome + 2, opp))
      moves[n++] = CreateMove(kingHome, kingHome + 2, King, Empty, Empty, KCastle);
    if (cs != CanCastleKSide && !(b.occupied.value & queenPath[side]) &&
        b.kingPos[side] == kingHome && b.squares[kingHome - 4] == rook && !sideInCheck(b) &&
        !b.anyAttacks(kingHome - 1, opp) && !b.anyAttacks(kingHome - 2, opp))
      moves[n++] = CreateMove(kingHome, kingHome - 2, King, Empty, Empty, QCastle);
  }

  Bitboard pieces = b.knightBits[side];
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::knight_attacks[from] & empty;
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, Knight);
  }
  if (b.kingPos[side] != InvalidSquare) {
    from = b.kingPos[side];
    Bitboard t = Attacks::king_attacks[from] & empty;
    if (b.kingPos[opp] != InvalidSquare) t &= ~Attacks::king_attacks[b.kingPos[opp]];
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, King);
  }
  pieces = b.bishopBits[side] | b.queenBits[side];
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::bishopAttacks(from, b.occupied) & empty;
    const PieceType mover = TypeOfPiece(b.squares[from]);
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, mover);
  }
  pieces = b.rookBits[side] | b.queenBits[side];
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::rookAttacks(from, b.occupied) & empty;
    const PieceType mover = TypeOfPiece(b.squares[from]);
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, mover);
  }

  // Single pushes short of the last rank, each followed by its double push. Both sets are
  // found at once; the destinations come out in the order of their pawns.
  const int push = side == White ? 8 : -8;
  const Bitboard pushers = b.pawnBits[side] & ~Attacks::rank7mask[side];
  Bitboard singles = (side == White ? pushers.shl8() : pushers.shr8()) & empty;
  const Bitboard third = Attacks::rank_mask[side == White ? 2 : 5];
  // Double pushes grow out of the single pushes that reached the third rank, so both squares are
  // known to be empty: e2-e4 needs e3 in `singles` and then e4 empty.
  const Bitboard doubles =
      (side == White ? (singles & third).shl8() : (singles & third).shr8()) & empty;
  while (singles.iterate(to)) {
    moves[n++] = CreateMove(to - push, to, Pawn);
    // Pawns about to promote were removed from `pushers`, so `to` is at most on the mover's
    // seventh rank and to + push stays on the board.
    if (doubles.isSet(to + push)) moves[n++] = CreateMove(to - push, to + push, Pawn);
  }
  return n;
}

// The king must be in check. Callers take these moves as legal without trying them, so each group
// below has to rule out pins and attacked squares itself. The checkers found are kept in
// checkers_, numCheckers_ and source_; against two checkers only king moves are produced, and
// without a king the list is empty.
int MoveGenerator::generateEvasions(Move* moves) {
  const Board& b = board_;
  const ColorType side = b.sideToMove, opp = b.oppositeSide();
  const Square k = b.kingPos[side];
  int n = 0;
  if (k == InvalidSquare) return 0;
  checkers_ = b.calcAttacks(k, opp);
  numCheckers_ = checkers_.bitCount();
  source_ = numCheckers_ == 1 ? checkers_.firstOne() : InvalidSquare;
  Square from, to;

  if (numCheckers_ == 1) {
    // Capture the checker with anything but the king (king captures come with the king moves).
    const Square c = source_;
    const PieceType victim = TypeOfPiece(b.squares[c]);
    Bitboard takers = b.calcAttacks(c, side);
    // The king's own captures are added by the king loop below, which also checks that the square
    // is not defended.
    takers.clear(k);
    while (takers.iterate(from)) {
      if (b.isPinned(side, from, c)) continue;
      const PieceType mover = TypeOfPiece(b.squares[from]);
      if (mover == Pawn)
        n = addPawnMoves(moves, n, from, c, victim);
      else
        moves[n++] = CreateMove(from, c, mover, victim);
    }
    // The checker is the pawn that just advanced two squares. En passant removes it without
    // landing on its square, so the takers loop above cannot find this capture.
    if (b.state.epSquare == c) {
      const Square dest = c + (side == White ? 8 : -8);
      Bitboard eps = Attacks::ep_mask[FileOf(c)][opp] & b.pawnBits[side];
      while (eps.iterate(from))
        if (b.squares[dest] == EmptyPiece && epLeavesKingSafe(b, from, dest, c))
          moves[n++] = CreateMove(from, dest, Pawn, Pawn, Empty, EnPassant);
    }
  }

  // King moves: judged with the king lifted off, so a slider's line through it counts.
  Bitboard targets = Attacks::king_attacks[k] & ~b.occupiedBy[side];
  if (b.kingPos[opp] != InvalidSquare) targets &= ~Attacks::king_attacks[b.kingPos[opp]];
  // Removes all squares hit by enemy pawns at once, which spares the slower test for each of them.
  targets &= ~b.allPawnAttacks(opp);
  // With a rook on e8 and the king on e4, the retreat to e3 would look shielded if the king stayed
  // in the occupancy.
  const Bitboard occ = b.occupied & ~Bitboard::mask[k];
  while (targets.iterate(to))
    if (!attackedWith(b, to, opp, occ))
      moves[n++] = CreateMove(k, to, King, TypeOfPiece(b.squares[to]));

  // Interpositions against a single slider.
  if (numCheckers_ == 1 && TypeOfPiece(b.squares[source_]) >= Bishop &&
      TypeOfPiece(b.squares[source_]) <= Queen) {
    // Next to the king there is nothing between, so a slider giving check from an adjacent square
    // adds no moves here.
    Bitboard between = Attacks::betweenSquares[source_][k];
    while (between.iterate(to)) {
      Bitboard blockers = b.calcBlocks(to, side);
      while (blockers.iterate(from)) {
        if (b.isPinned(side, from, to)) continue;
        const PieceType mover = TypeOfPiece(b.squares[from]);
        // A block on the last rank is a promotion, which is why pawns go through addPawnMoves here
        // too.
        if (mover == Pawn)
          n = addPawnMoves(moves, n, from, to, Empty);
        else
          moves[n++] = CreateMove(from, to, mover);
      }
    }
  }
  return n;
}

// Lists quiet moves that give check; captures, promotions and castling are left out. Pieces in
// `discoverCandidates` are handled in the first loop and all others in the second part, so no move
// is listed twice. Moves are pseudo-legal, and a missing enemy king gives an empty list.
int MoveGenerator::generateChecks(Move* moves, Bitboard discoverCandidates) {
  const Board& b = board_;
  const ColorType side = b.sideToMove, opp = b.oppositeSide();
  const Square k = b.kingPos[opp];
  if (k == InvalidSquare) return 0;
  const Bitboard empty = ~b.occupied;
  const int push = side == White ? 8 : -8;
  int n = 0;
  Square from, to;

  // Discovered checks: the candidate leaves its line to the king.
  Bitboard cands = discoverCandidates & b.occupiedBy[side];
  while (cands.iterate(from)) {
    const PieceType t = TypeOfPiece(b.squares[from]);
    const int dir = Attacks::directions[k][from];
    Bitboard dests;
    switch (t) {
      case Pawn:
        // A pawn on the king's own file stays on that file when pushed and would uncover nothing.
        if (FileOf(from) != FileOf(k) && Ranks[RankOf(from + push)][side] < 7 &&
            empty.isSet(from + push))
          moves[n++] = CreateMove(from, from + push, Pawn);
        continue;
      case Knight:
        dests = Attacks::knight_attacks[from];
        break;
      case Bishop:
        dests = Attacks::bishopAttacks(from, b.occupied);
        break;
      case Rook:
        dests = Attacks::rookAttacks(from, b.occupied);
        break;
      case Queen:
        dests = Attacks::queenAttacks(from, b.occupied);
        break;
      case King:
        dests = Attacks::king_attacks[from] & ~Attacks::king_attacks[k];
        break;
      default:
        continue;
    }
    dests &= empty;
    // A destination in the same direction from the king still blocks the line, so only a change of
    // direction counts as a discovered check.
    while (dests.iterate(to))
      if (Attacks::directions[k][to] != dir) moves[n++] = CreateMove(from, to, t);
  }

  // Direct checks from the destination.
  const Bitboard others = ~discoverCandidates;
  // The table is read backwards from the king: it gives the squares from which one of our pawns
  // would attack it.
  Bitboard pawnChecks = Attacks::pawn_attacks[k][side] & empty;
  while (pawnChecks.iterate(to)) {
    if (Ranks[RankOf(to)][side] == 8) continue;  // promotions belong to the captures
    from = to - push;
    if (OnBoard(from) && b.pawnBits[side].isSet(from) && others.isSet(from)) {
      // A single push reaches the checking square. Otherwise the next branch tries a double push:
      // for White checking from e4 (28), e3 (20) must be empty and the pawn must stand on e2 (12).
      moves[n++] = CreateMove(from, to, Pawn);
    } else if (OnBoard(from) && b.squares[from] == EmptyPiece && Ranks[RankOf(to)][side] == 4 &&
               b.pawnBits[side].isSet(from - push) && others.isSet(from - push)) {
      moves[n++] = CreateMove(from - push, to, Pawn);
    }
  }
  // The checking squares are worked out once, from the king outwards. A piece gives check when its
  // own reach meets the set for its way of moving; a queen may use either slider set.
  const Bitboard knightSquares = Attacks::knight_attacks[k] & empty;
  const Bitboard diagSquares = Attacks::bishopAttacks(k, b.occupied) & empty;
  const Bitboard lineSquares = Attacks::rookAttacks(k, b.occupied) & empty;
  Bitboard pieces = b.knightBits[side] & others;
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::knight_attacks[from] & knightSquares;
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, Knight);
  }
  pieces = b.bishopBits[side] & others;
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::bishopAttacks(from, b.occupied) & diagSquares;
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, Bishop);
  }
  pieces = b.rookBits[side] & others;
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::rookAttacks(from, b.occupied) & lineSquares;
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, Rook);
  }
  pieces = b.queenBits[side] & others;
  while (pieces.iterate(from)) {
    Bitboard t = Attacks::queenAttacks(from, b.occupied) & (diagSquares | lineSquares);
    while (t.iterate(to)) moves[n++] = CreateMove(from, to, Queen);
  }
  return n;
}

// In check the result is the legal evasion list; otherwise it is pseudo-legal, captures first. The
// return value is the number of moves written. Sorting moves the list into an order that does not
// depend on how it was generated, except where keys are equal.
int MoveGenerator::generateAllMoves(Move* moves, bool sort) {
  int n;
  if (sideInCheck(board_)) {
    n = generateEvasions(moves);
  } else {
    n = generateCaptures(moves, board_.occupiedBy[board_.oppositeSide()]);
    n += generateNonCaptures(moves + n);
  }
  if (sort && n > 1) {
    // Canonical order: key origin + 128 * destination, promotions masked so that rook and
    // bishop promotions sort last; stable, descending. Books index moves in this order.
    int keys[MaxMoves];
    for (int i = 0; i < n; ++i) {
      // For e2-e4 the key is 12 + 128 * 28 = 3596. The largest possible key is 63 + 128 * 63 =
      // 8127.
      int key = StartSquare(moves[i]) + 128 * DestSquare(moves[i]);
      if (IsPromotion(moves[i])) {
        switch (PromoteTo(moves[i])) {
          case Queen:
            // Traced for White's e7-e8, whose key is 52 + 128 * 60 = 7732: the knight promotion
            // keeps 7732, the queen's becomes 4096, and the rook's and bishop's become 0. For
            // Black the destination is on the first rank, so the queen's key becomes 0 as well.
            key &= 0xB000;
            break;
          case Rook:
            key &= 0x8000;
            break;
          case Bishop:
            key &= 0x4000;
            break;
          default:
            break;
        }
      }
      keys[i] = key;
    }
    sortMoves(moves, keys, n);
  }
  return n;
}

void MoveGenerator::initialSortCaptures(Move* moves, int n) {
  // Most valuable victim first, and of its takers the least valuable first: an undefended rook
  // taken by the queen comes before a knight traded for a knight. Captures that lose material
  // by the exchange are set aside later on, by SEE.
  int scores[MaxMoves];
  for (int i = 0; i < n; ++i) {
    const Move m = moves[i];
    // A promotion wins the new piece but gives up the pawn, so the pawn's value is taken off.
    const int gain =
        PieceValues[Capture(m)] + (IsPromotion(m) ? PieceValues[PromoteTo(m)] - PAWN_VALUE : 0);
    // Multiplying by 8 leaves room for the mover's type, which is at most 6 (King). The mover
    // therefore decides only between equal gains and never outweighs a difference of one unit.
    scores[i] = gain * 8 - int(PieceMoved(m));
  }
  sortMoves(moves, scores, n);
}

// Insertion sort, highest score first. The strict comparison leaves equal scores in their old
// order, which the canonical order and the unscored quiet moves depend on. `scores` is rearranged
// along with `moves`, so the two stay parallel.
void MoveGenerator::sortMoves(Move* moves, int* scores, int n) {
  for (int i = 1; i < n; ++i) {
    const Move m = moves[i];
    const int s = scores[i];
    int j = i - 1;
    for (; j >= 0 && scores[j] < s; --j) {
      moves[j + 1] = moves[j];
      scores[j + 1] = scores[j];
    }
    moves[j + 1] = m;
    scores[j + 1] = s;
  }
}

// ---------------------------------------------------------------------------------------------
// The staged sequence

bool MoveGenerator::takeKiller(Move killer, Move* others, int nOthers) {
  // Captures and promotions were handed out in phase 2 already.
  if (IsNull(killer) || MovesEqual(killer, hashMove_) || CaptureOrPromotion(killer)) return false;
  // The same move can be a killer at this ply and two plies earlier; without this test it would be
  // served twice.
  for (int i = 0; i < nOthers; ++i)
    if (MovesEqual(killer, others[i])) return false;
  // A killer was stored at another node, so its piece may be gone or its path blocked here.
  return validMove(board_, killer);
}

// Serves the current batch one move at a time and, when it is used up, steps phase_ and fills the
// next batch. A stage that finds nothing leaves the batch empty and the loop goes straight on.
// Moves are pseudo-legal and carry their phase in the top byte; NullMove marks the end.
Move MoveGenerator::nextMove() {
  // Once the rest of the sequence has been copied into a split list, moves come from there and the
  // stages are no longer used.
  if (served_) {
    if (served_->next < served_->count) return served_->moves[served_->next++];
    return NullMove;
  }
  while (true) {
    if (index_ < batchSize_) {
      Move m = moves_[index_++];
      switch (phase_) {
        case WinningCapturePhase:
          if (!IsNull(hashMove_) && MovesEqual(m, hashMove_)) continue;
          // The exchange evaluation is run only when the cheaper MVV_LVA score is not already
          // positive. Captures that fail it are kept for the last phase instead of being dropped.
          if (MVV_LVA(m) <= 0 && !seeSign(board_, m, 0)) {
            losers_list_[losers_++] = m;
            continue;
          }
          break;
        case HistoryPhase:
          // These were served earlier as hash move or killer and were marked when the batch was
          // built.
          if (IsExcluded(m)) continue;
          break;
        default:
          break;
      }
      SetPhase(m, phase_);
      return m;
    }
    // Next stage.
    index_ = batchSize_ = 0;
    switch (++phase_) {
      case HashMovePhase:
        if (!IsNull(hashMove_) && validMove(board_, hashMove_)) {
          // Flags and phase from an earlier use are stripped, because SetPhase replaces the phase
          // byte but leaves old flags standing.
          moves_[0] = ClearPhaseAndFlags(hashMove_);
          batchSize_ = 1;
        } else {
          // Cleared so that later stages compare only against a hash move that was really served.
          hashMove_ = NullMove;
        }
        break;
      case WinningCapturePhase:
        batchSize_ = generateCaptures(moves_, board_.occupiedBy[board_.oppositeSide()]);
        initialSortCaptures(moves_, batchSize_);
        break;
      case KillerPhase1: {
        if (context_) {
          context_->getKillers(ply_, killer1_, killer2_);
          // Two plies earlier the same side was to move. ply_ is unsigned, so the guard also keeps
          // ply_ - 2 from wrapping at plies 0 and 1.
          if (ply_ >= 2) context_->getKillers(ply_ - 2, topKiller1_, topKiller2_);
        }
        if (takeKiller(killer1_, nullptr, 0))
          moves_[batchSize_++] = killer1_;
        else
          killer1_ = NullMove;
        Move seen[1] = {killer1_};
        if (takeKiller(topKiller1_, seen, 1))
          moves_[batchSize_++] = topKiller1_;
        else
          topKiller1_ = NullMove;
        break;
      }
      case KillerPhase2: {
        // The first killers of both plies were tried in the previous phase; this one tries the
        // second killers and compares them with everything already served.
        Move seen[3] = {killer1_, topKiller1_, NullMove};
        if (takeKiller(killer2_, seen, 2))
          moves_[batchSize_++] = killer2_;
        else
          killer2_ = NullMove;
        seen[2] = killer2_;
        if (takeKiller(topKiller2_, seen, 3))
          moves_[batchSize_++] = topKiller2_;
        else
          topKiller2_ = NullMove;
        break;
      }
      case HistoryPhase: {
        batchSize_ = generateNonCaptures(moves_);
        const Move avoid[5] = {hashMove_, killer1_, topKiller1_, killer2_, topKiller2_};
        for (int i = 0; i < batchSize_; ++i) {
          const Move m = moves_[i];
          bool skip = false;
          for (Move a : avoid) skip = skip || (!IsNull(a) && MovesEqual(a, m));
          // Marked instead of removed, so moves_ and scores_ keep matching indices; the serving
          // code above passes over them.
          if (skip) SetExcluded(moves_[i]);
          scores_[i] =
              context_
                  ? History::history[MakePiece(PieceMoved(m), board_.sideToMove)][DestSquare(m)]
                        .value
                  : 0;
        }
        // Without a context the scores are all 0 and the moves stay in generation order.
        if (context_) sortMoves(moves_, scores_, batchSize_);
        break;
      }
      case LosingCapturePhase:
        // They were set aside while the sorted captures were served, so they keep that order.
        for (int i = 0; i < losers_; ++i) moves_[i] = losers_list_[i];
        batchSize_ = losers_;
        break;
      default:
        // Holds phase_ one past the last stage. A further call raises it from 7 to 8, lands here
        // again and returns NullMove once more.
        phase_ = LosingCapturePhase + 1;
        return NullMove;
    }
  }
}

// The counterpart of nextMove for a side in check. phase_ 0 tries the hash move, 1 builds and
// sorts the full list, and 2 only hands it out. Moves carry no phase stamp, but those from the
// list are flagged when there are just one or two replies.
Move MoveGenerator::nextEvasion() {
  if (served_) {
    if (served_->next < served_->count) return served_->moves[served_->next++];
    return NullMove;
  }
  if (phase_ == 0) {
    phase_ = 1;
    inCheck_ = true;
    if (!IsNull(hashMove_) && validMove(board_, hashMove_)) {
      // The hash move may still leave the king attacked; test it the way the list was built.
      Move list[MaxMoves];
      // This list serves the test alone. If the caller asks for another move, phase 1 generates
      // the evasions again into moves_.
      const int n = generateEvasions(list);
      bool found = false;
      for (int i = 0; i < n && !found; ++i) found = MovesEqual(list[i], hashMove_);
      if (found) return ClearPhaseAndFlags(hashMove_);
    }
    hashMove_ = NullMove;
  }
  if (phase_ == 1) {
    phase_ = 2;
    batchSize_ = generateEvasions(moves_);
    index_ = 0;
    if (batchSize_ == 1) {
      SetFlags(moves_[0], SingleReplyFlag);
      // The only reply was already returned as the hash move, so nothing is left to serve.
      if (!IsNull(hashMove_) && MovesEqual(moves_[0], hashMove_)) index_ = 1;
    } else if (batchSize_ > 1) {
      for (int i = 0; i < batchSize_; ++i) {
        const Move m = moves_[i];
        if (!IsNull(hashMove_) && MovesEqual(m, hashMove_)) {
          scores_[i] = HashMoveOrder;
        } else if (CaptureOrPromotion(m)) {
          scores_[i] = MVV_LVA(m);
          // A capture that does not look winning at first sight gets its exchange value, so one
          // that loses material sorts below the quiet evasions at 0.
          if (scores_[i] <= 0) scores_[i] = see(board_, m);
        } else {
          scores_[i] = 0;
        }
        if (batchSize_ == 2) SetFlags(moves_[i], TwoRepliesFlag);
      }
      sortMoves(moves_, scores_, batchSize_);
      // HashMoveOrder has brought the hash move to the front; starting at index 1 avoids serving
      // it twice.
      if (!IsNull(hashMove_) && MovesEqual(moves_[0], hashMove_)) index_ = 1;
    }
  }
  if (index_ < batchSize_) return moves_[index_++];
  return NullMove;
}

// Threads sharing this generator at a split point draw from one sequence, and the lock keeps two
// of them from advancing index_ or phase_ together. A null `sp` means the caller is alone and
// needs no lock.
Move MoveGenerator::nextMove(SplitMoves* sp) {
  if (!sp) return nextMove();
  sp->acquire();
  const Move m = nextMove();
  sp->release();
  return m;
}

// The same locking as in nextMove, around the evasion sequence.
Move MoveGenerator::nextEvasion(SplitMoves* sp) {
  if (!sp) return nextEvasion();
  sp->acquire();
  const Move m = nextEvasion();
  sp->release();
  return m;
}

// Drains what is left of the staged sequence into `sp`; moves served before the call are not
// included. It takes no lock itself. Without a split point it does nothing and returns 0.
int MoveGenerator::generateAllMoves(NodeInfo*, SplitMoves* sp) {
  if (!sp) return 0;
  const bool check = inCheck_ || sideInCheck(board_);
  int n = 0;
  for (Move m = check ? nextEvasion() : nextMove(); !IsNull(m) && n < MaxMoves;
       m = check ? nextEvasion() : nextMove())
    sp->moves[n++] = m;
  sp->count = n;
  sp->next = 0;
  // Set only after the loop, because nextMove and nextEvasion would otherwise read from the list
  // while it is still being filled.
  served_ = sp;
  return n;
}

// ---------------------------------------------------------------------------------------------
// Legal lists and validation

int GenerateLegalMoves(const Board& board, Move* moves) {
  // Evasions are returned as generated. In other positions every pseudo-legal move is played on a
  // copy of the board, kept if wasLegal accepts it, and taken back with the saved state.
  MoveGenerator gen(board);
  if (sideInCheck(board)) return gen.generateEvasions(moves);
  Move pseudo[MaxMoves];
  const int count = gen.generateAllMoves(pseudo, false);
  Board copy(board);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const BoardState saved = copy.state;
    copy.doMove(pseudo[i]);
    if (copy.wasLegal(pseudo[i])) moves[n++] = pseudo[i];
    copy.undoMove(pseudo[i], saved);
  }
  return n;
}

// Tests a move that was not generated from this position, such as a hash move or a killer. Piece,
// capture and path must all fit the board, but leaving the own king in check is not detected, just
// as for generated moves. Castling is the exception and is tested in full.
bool validMove(const Board& b, Move m) {
  if (IsNull(m)) return false;
  const Square from = StartSquare(m), to = DestSquare(m);
  if (!OnBoard(from) || !OnBoard(to) || from == to) return false;
  const ColorType side = b.sideToMove, opp = b.oppositeSide();
  const Piece p = b.squares[from];
  const PieceType t = PieceMoved(m);
  // The type stored in the move must match as well: another piece of ours may now stand on the
  // origin square.
  if (p == EmptyPiece || TypeOfPiece(p) != t || PieceColor(p) != side) return false;
  const MoveType mt = TypeOfMove(m);
  const Piece target = b.squares[to];
  if (mt == EnPassant) {
    if (t != Pawn || b.state.epSquare == InvalidSquare || Capture(m) != Pawn) return false;
    const Square ep = b.state.epSquare;
    return to == ep + (side == White ? 8 : -8) && target == EmptyPiece &&
           RankOf(from) == RankOf(ep) &&
           (FileOf(from) - FileOf(ep) == 1 || FileOf(ep) - FileOf(from) == 1);
  }
  // The capture field has to agree with the board both ways: a quiet move onto an occupied square
  // fails, and so does a capture whose victim is gone or of another type.
  if (Capture(m) == Empty) {
    if (target != EmptyPiece) return false;
  } else if (target == EmptyPiece || PieceColor(target) != opp ||
             TypeOfPiece(target) != Capture(m)) {
    return false;
  }
  if (Capture(m) == King) return false;
  switch (t) {
    case Pawn: {
      const int push = side == White ? 8 : -8;
      const bool last = Ranks[RankOf(to)][side] == 8;
      // Both directions at once: a pawn reaching the last rank must promote, and no other pawn
      // move may claim to.
      if (last != (mt == Promotion)) return false;
      if (mt == Promotion && (PromoteTo(m) < Knight || PromoteTo(m) > Queen)) return false;
      if (mt != Promotion && mt != Normal) return false;
      if (Capture(m) != Empty)  // one step diagonally forward, without wrapping round the board
        return (to - from == push + 1 && FileOf(from) != 7) ||
               (to - from == push - 1 && FileOf(from) != 0);
      // The destination is known to be empty here, so the double push below only has to check the
      // square it passes over.
      if (to == from + push) return true;
      return to == from + 2 * push && Ranks[RankOf(from)][side] == 2 &&
             b.squares[from + push] == EmptyPiece;
    }
    case Knight:
      return mt == Normal && Attacks::knight_attacks[from].isSet(to);
    case Bishop:
      return mt == Normal && Attacks::diag_mask[from].isSet(to) && b.clear(from, to);
    case Rook:
      return mt == Normal && Attacks::rank_file_mask[from].isSet(to) && b.clear(from, to);
    case Queen:
      // There is no mask test as for bishop and rook, so clear has to refuse two squares that
      // share no line.
      return mt == Normal && b.clear(from, to);
    case King: {
      if (mt == Normal) return Attacks::king_attacks[from].isSet(to);
      const Square home = side == White ? 4 : 60;
      if (from != home || Capture(m) != Empty) return false;
      const CastleType cs = b.state.castling[side];
      const Piece rook = MakePiece(Rook, side);
      // These conditions mirror the castling part of generateNonCaptures; change the two together,
      // or a hash move could castle where the generator would not.
      if (mt == KCastle) {
        return to == home + 2 && (cs == CanCastleEitherSide || cs == CanCastleKSide) &&
               b.squares[home + 3] == rook && b.squares[home + 1] == EmptyPiece &&
               b.squares[home + 2] == EmptyPiece && !sideInCheck(b) &&
               !b.anyAttacks(home + 1, opp) && !b.anyAttacks(home + 2, opp);
      }
      if (mt == QCastle) {
        return to == home - 2 && (cs == CanCastleEitherSide || cs == CanCastleQSide) &&
               b.squares[home - 4] == rook && b.squares[home - 1] == EmptyPiece &&
               b.squares[home - 2] == EmptyPiece && b.squares[home - 3] == EmptyPiece &&
               !sideInCheck(b) && !b.anyAttacks(home - 1, opp) && !b.anyAttacks(home - 2, opp);
      }
      return false;
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------------
// Root moves

RootMoveGenerator::RootMoveGenerator(const Board& board, SearchContext* context, Move hashMove,
                                     bool master)
    : MoveGenerator(board, context, 0, hashMove, master) {
  // Unlike the base class, the root list is built at once and holds legal moves only. Captures
  // start with their exchange value and quiet moves with 0, so outside check winning captures come
  // first and losing ones last. Evasions stay in generation order.
  Move list[MaxMoves];
  const bool check = sideInCheck(board);
  // The qualified name selects the base class version that fills an array, not the split-point
  // version declared in this class.
  const int n = check ? generateEvasions(list) : MoveGenerator::generateAllMoves(list, false);
  Board copy(board);
  for (int i = 0; i < n; ++i) {
    if (!check) {
      const BoardState saved = copy.state;
      copy.doMove(list[i]);
      const bool legal = copy.wasLegal(list[i]);
      copy.undoMove(list[i], saved);
      if (!legal) continue;
    }
    entries_.push_back({list[i], IsCapture(list[i]) ? see(board, list[i]) : 0});
  }
  if (check) {
    if (entries_.size() == 1) SetFlags(entries_[0].move, SingleReplyFlag);
  } else {
    reorderByScore();
  }
}

// Walks the list from next_ and passes over excluded moves. The list survives the walk; reorder
// and reorderByScore rewind it for another pass.
Move RootMoveGenerator::nextMove() {
  while (next_ < entries_.size()) {
    const Move m = entries_[next_++].move;
    if (!IsExcluded(m)) return m;
  }
  return NullMove;
}

Move RootMoveGenerator::nextMove(SplitMoves* sp) {
  if (!sp) return nextMove();
  sp->acquire();
  const Move m = nextMove();
  sp->release();
  return m;
}

// The list already exists, so nothing is copied to the split point. The count is of entries not
// yet passed and includes excluded ones.
int RootMoveGenerator::generateAllMoves(NodeInfo*, SplitMoves*) {
  return int(entries_.size() - next_);
}

void RootMoveGenerator::reorderByScore() {
  // Exclusions do not survive a reordering, here or in reorder, so exclude has to be called
  // afterwards.
  for (auto& e : entries_) ClearExcluded(e.move);
  // Stable insertion sort: equal scores keep generation order.
  for (size_t i = 1; i < entries_.size(); ++i) {
    const RootMove e = entries_[i];
    size_t j = i;
    for (; j > 0 && entries_[j - 1].score < e.score; --j) entries_[j] = entries_[j - 1];
    entries_[j] = e;
  }
  next_ = 0;
}

// Puts pvMove first, stamps a phase on each move and rewinds the list. The other moves keep their
// relative order, except at depth 3 or less, where they are sorted by score.
void RootMoveGenerator::reorder(Move pvMove, int depth) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    Move& m = entries_[i].move;
    ClearExcluded(m);
    if (!IsNull(pvMove) && MovesEqual(m, pvMove)) {
      SetPhase(m, HashMovePhase);
      // The entry is copied after its phase is set, then the earlier ones shift down by one. Those
      // were already handled, so the outer loop can go on with i + 1.
      const RootMove e = entries_[i];
      for (size_t j = i; j > 0; --j) entries_[j] = entries_[j - 1];
      entries_[0] = e;
    } else if (CaptureOrPromotion(m)) {
      SetPhase(m, see(board_, m) < 0 ? LosingCapturePhase : WinningCapturePhase);
    } else {
      SetPhase(m, HistoryPhase);
    }
  }
  if (depth <= 3 && entries_.size() >= 3) {
    for (size_t i = 2; i < entries_.size(); ++i) {
      const RootMove e = entries_[i];
      size_t j = i;
      // Stopping at 1 keeps the first entry in place whatever its score.
      for (; j > 1 && entries_[j - 1].score < e.score; --j) entries_[j] = entries_[j - 1];
      entries_[j] = e;
    }
  }
  next_ = 0;
}

void RootMoveGenerator::exclude(const Move* moves, int n) {
  for (int i = 0; i < n; ++i) exclude(moves[i]);
}

// Marks the move so that nextMove passes over it. Flags and phase play no part in the comparison,
// and a move that is not in the list changes nothing.
void RootMoveGenerator::exclude(Move m) {
  for (auto& e : entries_)
    if (MovesEqual(e.move, m)) SetExcluded(e.move);
}

}  // namespace merlon
