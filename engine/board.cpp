// board.cpp: setting up, making and unmaking moves, and the attack, check and pin queries.
#include "engine/board.h"

#include <cstring>

namespace merlon {

// Holds the parts of Board outside the common moves: setup and copying, castling, en passant,
// promotion and null moves, and the questions about attacks, checks, pins and draws. The squares
// array is the source from which setSecondaryVars() derives king positions, material, bitboards
// and hash keys; the moves then update these step by step. The queries read the derived sets and
// the tables of Attacks, which must be built first. The check status is cached in state, and the
// move functions here reset it. repHistory holds one key per position, with the current one on
// top, and repCount() relies on that.
const Piece _pieces[8][2] = {{0, 0}, {1, 9}, {2, 10}, {3, 11}, {4, 12}, {5, 13}, {6, 14}, {0, 0}};

// The lowest byte, 0xAA, sets bits 1, 3, 5 and 7, which are b1, d1, f1 and h1; the next, 0x55,
// moves the pattern over by one file for rank 2.
Bitboard Board::white_squares(0x55AA55AA55AA55AAULL);
Bitboard Board::black_squares(~0x55AA55AA55AA55AAULL);

namespace {

// dir must be a real step, because anything that is not straight is taken as diagonal.
inline bool isSliderFor(int dir, PieceType t) {
  return t == Queen || (Attacks::isStraight(dir) ? t == Rook : t == Bishop);
}

inline bool isStraight(int dir) {
  return Attacks::isStraight(dir);
}

// From sq in direction dir, the first piece if it is a slider of colour c moving along that line.
inline Square sliderBeyond(const Board& b, Square sq, int dir, ColorType c) {
  const Bitboard blockers = Attacks::rayTowards(sq, dir) & b.occupied;
  if (!blockers) return InvalidSquare;
  // Positive steps lead to higher square numbers, so the nearest blocker is the lowest bit; for
  // negative steps it is the highest. Looking up from e4 (28) with pieces on e5 (36) and e7 (52),
  // firstOne() gives 36.
  const Square first = dir > 0 ? blockers.firstOne() : blockers.highestOne();
  const Piece p = b.squares[first];
  return PieceColor(p) == c && isSliderFor(dir, TypeOfPiece(p)) ? first : InvalidSquare;
}

// isPinned for a king known to be on k: the piece on `from` alone shields k from a slider of
// colour `slider`, and moving to `to` leaves the line.
inline bool shieldsKing(const Board& b, Square k, Square from, Square to, ColorType slider) {
  // dir runs from the king outwards. With the king on e1, a piece on e2 and an enemy rook on e8,
  // dir is 8: going to e3 stays on the line and keeps the shield, going to d3 leaves it. A `to`
  // off the board counts as leaving.
  const int dir = Attacks::directions[k][from];
  if (dir == 0 || (OnBoard(to) && Attacks::directions[k][to] == dir)) return false;
  // Another piece nearer the king would still block the line after the move.
  if (Attacks::betweenSquares[k][from] & b.occupied) return false;
  return sliderBeyond(b, from, dir, slider) != InvalidSquare;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and copying

const Board& Board::initialBoard() {
  static const Board initial = [] {
    // The attack tables must exist before anything uses a board, and constructing the first
    // default Board leads through here.
    Attacks::ensureInitialised();
    // The tagged constructor is needed because Board() copies initialBoard() and would enter this
    // initialisation again.
    Board b{Uninitialised{}};
    setupInitialBoard(b);
    return b;
  }();
  return initial;
}

void Board::setupInitialBoard(Board& b) {
  static constexpr PieceType backRank[8] = {Rook, Knight, Bishop, Queen,
                                            King, Bishop, Knight, Rook};
  for (Square sq = 0; sq < 64; ++sq) b.squares[sq] = EmptyPiece;
  for (int f = 0; f < 8; ++f) {
    b.squares[MakeSquare(f, 0)] = MakePiece(backRank[f], White);
    b.squares[MakeSquare(f, 1)] = MakePiece(Pawn, White);
    b.squares[MakeSquare(f, 6)] = MakePiece(Pawn, Black);
    b.squares[MakeSquare(f, 7)] = MakePiece(backRank[f], Black);
  }
  b.sideToMove = White;
  b.state = BoardState();
  // Runs after the squares, side and state are in place, because the hash is computed from the
  // board as a whole.
  b.setSecondaryVars();
  b.repTop = 0;
  // The starting position is itself an entry, so repHistory[repTop - 1] is the current position
  // from the beginning.
  b.repHistory[b.repTop++] = b.state.hashKey;
}

Board::Board() : Board(Uninitialised{}) {
  copyFrom(initialBoard());
}

Board::Board(const Board& other) : Board(Uninitialised{}) {
  copyFrom(other);
}

Board& Board::operator=(const Board& other) {
  // Copying a board onto itself would call memcpy on overlapping memory, which is undefined.
  if (this != &other) copyFrom(other);
  return *this;
}

// Fields are copied by hand, so a new member of Board has to be added here too. History entries
// from repTop upwards stay unset in the copy; repCount() reads only below repTop.
void Board::copyFrom(const Board& o) {
  // Everything up to repHistory, then only the used part of the history.
  std::memcpy(squares, o.squares, sizeof squares);
  std::memcpy(kingPos, o.kingPos, sizeof kingPos);
  material[0] = o.material[0];
  material[1] = o.material[1];
  sideToMove = o.sideToMove;
  state = o.state;
  pawnKey[0] = o.pawnKey[0];
  pawnKey[1] = o.pawnKey[1];
  for (int c = 0; c < 2; ++c) {
    pawnBits[c] = o.pawnBits[c];
    knightBits[c] = o.knightBits[c];
    bishopBits[c] = o.bishopBits[c];
    rookBits[c] = o.rookBits[c];
    queenBits[c] = o.queenBits[c];
    occupiedBy[c] = o.occupiedBy[c];
    kingBits_[c] = o.kingBits_[c];
  }
  occupied = o.occupied;
  repTop = o.repTop;
  std::memcpy(repHistory, o.repHistory, sizeof(uint64_t) * size_t(repTop));
}

void Board::reset() {
  copyFrom(initialBoard());
}

// Clears just the squares and the castling rights. Bitboards, material, king positions and keys
// keep their old values until setSecondaryVars() is run.
void Board::makeEmpty() {
  for (Square sq = 0; sq < 64; ++sq) squares[sq] = EmptyPiece;
  state.castling[White] = state.castling[Black] = CantCastleEitherSide;
}

Bitboard Board::pieceBits(PieceType t, ColorType c) const {
  switch (t) {
    case Pawn:
      return pawnBits[c];
    case Knight:
      return knightBits[c];
    case Bishop:
      return bishopBits[c];
    case Rook:
      return rookBits[c];
    case Queen:
      return queenBits[c];
    case King:
      return kingBits_[c];
    default:
      return Bitboard();
  }
}

void Board::setSecondaryVars() {
  // A colour without a king keeps InvalidSquare, which the check and pin queries test for. If a
  // colour had two kings, kingPos would keep the higher square while the king bitboard held both.
  kingPos[White] = kingPos[Black] = InvalidSquare;
  for (int c = 0; c < 2; ++c) {
    material[c].clear();
    pawnBits[c] = knightBits[c] = bishopBits[c] = rookBits[c] = queenBits[c] = occupiedBy[c] =
        kingBits_[c] = Bitboard();
  }
  occupied = Bitboard();
  for (Square sq = 0; sq < 64; ++sq) {
    const Piece p = squares[sq];
    if (p == EmptyPiece) continue;
    const PieceType t = TypeOfPiece(p);
    const ColorType c = PieceColor(p);
    material[c].addPiece(t);
    if (t == King) kingPos[c] = sq;
    bitsFor(t, c).set(sq);
    occupiedBy[c].set(sq);
  }
  occupied = occupiedBy[White] | occupiedBy[Black];
  // The keys come last because they are computed from the finished board. Neither the cached check
  // status nor repHistory is touched here.
  state.hashKey = BoardHash::hashCode(*this);
  pawnKey[White] = BoardHash::pawnHash(*this, White);
  pawnKey[Black] = BoardHash::pawnHash(*this, Black);
}

// ---------------------------------------------------------------------------------------------
// The rarer moves; doMove and undoMove (board.h) hand them over here.

void Board::doSpecialMove(Move m) {
  const ColorType S = sideToMove, O = OppositeColor(S);
  // The cached answer belongs to the position before the move.
  state.checkState = CheckUnknown;
  ++state.halfMoves;
  if (state.epSquare != InvalidSquare) {
    // The key carries a code in either case, with ep_codes[0] used for no en-passant square, so
    // the old code is exchanged rather than just removed. This has to happen before epSquare is
    // overwritten.
    state.hashKey ^= BoardHash::ep_codes[state.epSquare] ^ BoardHash::ep_codes[0];
    state.epSquare = InvalidSquare;
  }
  const Square from = StartSquare(m), to = DestSquare(m);
  switch (TypeOfMove(m)) {
    case KCastle:
      // From e1 (4) the king goes to g1 (6) and the rook from h1 (7) to f1 (5). On the queen side
      // the king goes to c1 (2) and the rook from a1 (0) to d1 (3).
      movePiece<true>(from, from + 2, King, S);
      movePiece<true>(from + 3, from + 1, Rook, S);
      state.hashKey ^= setCastling(S, CastledKSide);
      state.halfMoves = 0;
      break;
    case QCastle:
      movePiece<true>(from, from - 2, King, S);
      movePiece<true>(from - 4, from - 1, Rook, S);
      state.hashKey ^= setCastling(S, CastledQSide);
      state.halfMoves = 0;
      break;
    case EnPassant:
      movePiece<true>(from, to, Pawn, S);
      // The captured pawn is not on the destination but one rank behind it: White taking on d6
      // (43) removes the pawn on d5 (35).
      takePiece<true>(S == White ? to - 8 : to + 8, Pawn, O);
      material[O].removePawn();
      state.halfMoves = 0;
      break;
    default: {  // promotion, possibly with a capture
      const PieceType vt = Capture(m);
      // The captured piece has to leave `to` before the promoted one is put there. Taking a rook
      // can also end the opponent's right to castle with it, so the key changes along with the
      // right.
      if (vt != Empty) {
        takePiece<true>(to, vt, O);
        material[O].removePiece(vt);
        if (vt == Rook) {
          state.hashKey ^= withdrawRookRight(O, to);
        } else if (vt == King) {
          // A king can be captured here; its position then becomes InvalidSquare, and the queries
          // treat that side as having no king to check.
          kingPos[O] = InvalidSquare;
          state.hashKey ^= setCastling(O, CantCastleEitherSide);
        }
      }
      takePiece<true>(from, Pawn, S);
      putPiece<true>(to, PromoteTo(m), S);
      material[S].removePawn();
      material[S].addPiece(PromoteTo(m));
      state.halfMoves = 0;
      break;
    }
  }
  sideToMove = O;
  state.hashKey = BoardHash::withSide(state.hashKey, O);
  // Pushed only once pieces, rights, en-passant square and side are all in the key, since
  // repCount() compares complete keys.
  repHistory[repTop++] = state.hashKey;
}

// Takes back pieces and material in the reverse order of doSpecialMove(). Its own statements
// assign neither state nor repTop.
void Board::undoSpecialMove(Move m) {
  // sideToMove is already the side that made m.
  const ColorType S = sideToMove, O = OppositeColor(S);
  const Square from = StartSquare(m), to = DestSquare(m);
  switch (TypeOfMove(m)) {
    case KCastle:
      movePiece<false>(from + 2, from, King, S);
      movePiece<false>(from + 1, from + 3, Rook, S);
      break;
    case QCastle:
      movePiece<false>(from - 2, from, King, S);
      movePiece<false>(from - 1, from - 4, Rook, S);
      break;
    case EnPassant:
      movePiece<false>(to, from, Pawn, S);
      putPiece<false>(S == White ? to - 8 : to + 8, Pawn, O);
      material[O].addPawn();
      break;
    default:
      // The promoted piece must be gone from `to` before the captured one returns to the same
      // square.
      takePiece<false>(to, PromoteTo(m), S);
      material[S].removePiece(PromoteTo(m));
      material[S].addPawn();
      putPiece<false>(from, Pawn, S);
      if (Capture(m) != Empty) {
        putPiece<false>(to, Capture(m), O);
        material[O].addPiece(Capture(m));
      }
      break;
  }
}

// Passes the turn without moving a piece. It still counts a half move and pushes a key, so the
// history keeps one entry per ply and the step of two in repCount() still meets the same side to
// move.
void Board::doNull() {
  state.checkState = CheckUnknown;
  ++state.halfMoves;
  if (state.epSquare != InvalidSquare) {
    state.hashKey ^= BoardHash::ep_codes[state.epSquare] ^ BoardHash::ep_codes[0];
    state.epSquare = InvalidSquare;
  }
  sideToMove = OppositeColor(sideToMove);
  state.hashKey = BoardHash::withSide(state.hashKey, sideToMove);
  repHistory[repTop++] = state.hashKey;
}

// ---------------------------------------------------------------------------------------------
// Attacks

bool Board::anyAttacks(Square sq, ColorType c) const {
  // Looks outwards from sq: a knight placed there reaches an enemy knight exactly when that knight
  // attacks sq, and the same holds for king and sliders. Only pawns have a direction, which is why
  // their table is indexed by colour. The slider lookups are skipped when c has no such piece.
  if (sq == InvalidSquare) return false;
  if (Attacks::pawn_attacks[sq][c] & pawnBits[c]) return true;
  if (Attacks::knight_attacks[sq] & knightBits[c]) return true;
  if (kingPos[c] != InvalidSquare && Attacks::king_attacks[sq].isSet(kingPos[c])) return true;
  const Bitboard rq = rookBits[c] | queenBits[c];
  if (rq && (Attacks::rookAttacks(sq, occupied) & rq)) return true;
  const Bitboard bq = bishopBits[c] | queenBits[c];
  return bq && (Attacks::bishopAttacks(sq, occupied) & bq);
}

// found receives the first group that matches, not every attacker: if a knight and a rook both
// attack sq, it holds the knight alone. It is empty when the result is false. calcAttacks()
// collects all of them.
bool Board::anyAttacks(Square sq, ColorType c, Bitboard& found) const {
  found = Bitboard();
  if (sq == InvalidSquare) return false;
  if ((found = Attacks::pawn_attacks[sq][c] & pawnBits[c])) return true;
  if ((found = Attacks::knight_attacks[sq] & knightBits[c])) return true;
  if ((found = Attacks::king_attacks[sq] & kingBits_[c])) return true;
  if ((found = Attacks::rookAttacks(sq, occupied) & (rookBits[c] | queenBits[c]))) return true;
  return bool(found = Attacks::bishopAttacks(sq, occupied) & (bishopBits[c] | queenBits[c]));
}

Bitboard Board::calcAttacks(Square sq, ColorType c) const {
  if (sq == InvalidSquare) return Bitboard();
  return (Attacks::pawn_attacks[sq][c] & pawnBits[c]) |
         (Attacks::knight_attacks[sq] & knightBits[c]) |
         (Attacks::king_attacks[sq] & kingBits_[c]) |
         (Attacks::rookAttacks(sq, occupied) & (rookBits[c] | queenBits[c])) |
         (Attacks::bishopAttacks(sq, occupied) & (bishopBits[c] | queenBits[c]));
}

// Finds the pieces of c that could move to an empty sq to interpose. Pawns therefore count by
// their pushes, not their captures, and the king is left out. sq must be a real square, as it is
// used as an index without a test.
Bitboard Board::calcBlocks(Square sq, ColorType c) const {
  Bitboard result = (Attacks::knight_attacks[sq] & knightBits[c]) |
                    (Attacks::rookAttacks(sq, occupied) & (rookBits[c] | queenBits[c])) |
                    (Attacks::bishopAttacks(sq, occupied) & (bishopBits[c] | queenBits[c]));
  const int back = c == White ? -8 : 8;
  const Square one = sq + back;
  if (OnBoard(one)) {
    if (pawnBits[c].isSet(one)) {
      result.set(one);
    } else if (squares[one] == EmptyPiece && Ranks[RankOf(sq)][c] == 4) {
      const Square two = one + back;
      if (pawnBits[c].isSet(two)) result.set(two);
    }
  }
  return result;
}

Square Board::getDirectionalAttack(Square sq, int dir, ColorType c) const {
  return sliderBeyond(*this, sq, dir, c);
}

Bitboard Board::allPawnAttacks(ColorType c) const {
  const uint64_t p = pawnBits[c].value;
  // Without these masks a shift would wrap round the board: a pawn on a2 (8) shifted by 7 would
  // seem to attack h2 (15). From e4 (28) the two shifts give d5 (35) and f5 (37).
  const uint64_t notA = ~Attacks::file_mask[0].value, notH = ~Attacks::file_mask[7].value;
  if (c == White) return Bitboard(((p & notA) << 7) | ((p & notH) << 9));
  return Bitboard(((p & notA) >> 9) | ((p & notH) >> 7));
}

// Leaves c's own rooks and queens out of the occupancy, so the attack runs on through them: with
// white rooks on a1 and a2, the one on a1 also reaches the squares beyond a2.
Bitboard Board::rookAttacks(Square sq, ColorType c) const {
  return Attacks::rookAttacks(sq, occupied & ~(rookBits[c] | queenBits[c]));
}

// Only queens are looked through here; another bishop of colour c still blocks.
Bitboard Board::bishopAttacks(Square sq, ColorType c) const {
  return Attacks::bishopAttacks(sq, occupied & ~queenBits[c]);
}

Bitboard Board::fileAttacks(Square sq) const {
  return Attacks::rookAttacks(sq, occupied) & Attacks::file_mask[FileOf(sq)];
}

// True means that a queen on one square would reach the other. Squares that share no line, or are
// the same, give false, and what stands on the two ends does not matter.
bool Board::clear(Square sq1, Square sq2) const {
  if (!OnBoard(sq1) || !OnBoard(sq2) || Attacks::directions[sq1][sq2] == 0) return false;
  return !(Attacks::betweenSquares[sq1][sq2] & occupied);
}

// ---------------------------------------------------------------------------------------------
// Check, legality and pins

CheckStatusType Board::getCheckStatus() {
  // Recomputes without looking at the cache. Without a king, anyAttacks() gets InvalidSquare and
  // the answer is NotInCheck.
  state.checkState = anyAttacks(kingPos[sideToMove], oppositeSide()) ? InCheck : NotInCheck;
  return state.checkState;
}

CheckStatusType Board::checkStatus(Move lastMove) {
  // lastMove must be the move that led to this position, because the shortcuts below examine only
  // what it could have changed.
  if (state.checkState != CheckUnknown) return state.checkState;
  const ColorType mover = oppositeSide();
  const Square k = kingPos[sideToMove];
  if (k == InvalidSquare) return state.checkState = NotInCheck;
  const Square d = DestSquare(lastMove), f = StartSquare(lastMove);
  if (IsNull(lastMove)) return getCheckStatus();
  const MoveType mt = TypeOfMove(lastMove);
  // Castling, en passant and promotion change more than one piece going from f to d, so they take
  // the full test.
  if (mt != Normal) return getCheckStatus();
  CheckStatusType result;
  switch (PieceMoved(lastMove)) {
    case Pawn:
      if (Attacks::pawn_attacks[k][mover].isSet(d)) return state.checkState = InCheck;
      // The pawn gives no check itself, and if its origin shares no line with the king it cannot
      // have uncovered one either.
      if (Attacks::directions[k][f] == 0) return state.checkState = NotInCheck;
      return getCheckStatus();
    case Knight:
      result =
          Attacks::knight_attacks[d].isSet(k) || discAttack(f, k, mover) ? InCheck : NotInCheck;
      break;
    case Bishop:
      // Only ranks and files need testing for an uncovered check. Had the bishop stood on an open
      // diagonal to the king, it would already have given check before moving, which cannot be
      // when the mover had the turn. The rook case is the mirror image.
      if (Attacks::diag_mask[k].isSet(d) && clear(d, k))
        result = InCheck;
      else
        result = discAttackRankFile(f, k, mover) ? InCheck : NotInCheck;
      break;
    case Rook:
      if (Attacks::rank_file_mask[k].isSet(d) && clear(d, k))
        result = InCheck;
      else
        result = discAttackDiag(f, k, mover) ? InCheck : NotInCheck;
      break;
    case Queen:
      // By the same reasoning a queen uncovers nothing: any open line through her origin was
      // already a check of her own.
      result = clear(d, k) ? InCheck : NotInCheck;
      break;
    case King:
      if (Attacks::king_attacks[d].isSet(k))
        result = InCheck;
      else if (Attacks::directions[k][f] == 0)
        result = NotInCheck;
      else
        result = discAttack(f, k, mover) ? InCheck : NotInCheck;
      break;
    default:
      return getCheckStatus();
  }
  return state.checkState = result;
}

// Judges m before it is made: 0 means no check, 1 means check, and 2 means undecided, so that the
// position after the move has to be examined.
int Board::wouldCheck(Move m) const {
  const ColorType mover = sideToMove, enemy = oppositeSide();
  const Square k = kingPos[enemy];
  if (k == InvalidSquare || IsNull(m)) return 0;
  const Square from = StartSquare(m), to = DestSquare(m);
  // A piece of ours standing between one of our sliders and their king uncovers a check.
  if (OnBoard(from) && shieldsKing(*this, k, from, to, mover)) return 1;
  switch (PieceMoved(m)) {
    case Pawn:
      if (TypeOfMove(m) == Promotion) {
        Bitboard occ = occupied;
        // The pawn's origin is emptied so that the new piece can look back through it: a queen
        // made on e8 checks a king on e5 through the vacated e7.
        occ.clear(from);
        switch (PromoteTo(m)) {
          case Knight:
            return Attacks::knight_attacks[to].isSet(k);
          case Bishop:
            return Attacks::bishopAttacks(to, occ).isSet(k);
          case Rook:
            return Attacks::rookAttacks(to, occ).isSet(k);
          case Queen:
            return Attacks::queenAttacks(to, occ).isSet(k);
          default:
            return 0;
        }
      }
      if (Attacks::pawn_attacks[k][mover].isSet(to)) return 1;
      // The captured pawn leaves a third square, which may open a line that was not examined here.
      return TypeOfMove(m) == EnPassant ? 2 : 0;
    case Knight:
      return Attacks::knight_attacks[to].isSet(k);
    case Bishop:
      // The piece still occupies its origin in this test. That could only hide a check if the
      // origin lay between `to` and the king, and then the king was attacked already.
      return Attacks::diag_mask[k].isSet(to) && clear(to, k);
    case Rook:
      return Attacks::rank_file_mask[k].isSet(to) && clear(to, k);
    case Queen:
      return clear(to, k);
    case King:
      // Castling may give check with the rook, which is not worked out here.
      return IsCastling(m) ? 2 : int(Attacks::king_attacks[to].isSet(k));
    default:
      return 0;
  }
}

bool Board::wasLegal(Move m) const {
  if (IsNull(m) || IsCastling(m)) return true;
  // m has already been made, so the side that played it is the one not to move.
  const ColorType mover = oppositeSide();
  const Square k = kingPos[mover];
  if (k == InvalidSquare) return true;
  // A king move changes the square under attack, and en passant empties two squares, so a single
  // line is not enough for these.
  if (PieceMoved(m) == King || IsEnPassant(m)) return !anyAttacks(k, sideToMove);
  // The mover was not in check, so only a line through the vacated origin can now hit the king.
  const int dir = Attacks::directions[k][StartSquare(m)];
  if (dir == 0) return true;
  if (isStraight(dir)) {
    // If no enemy rook or queen shares a rank or file with the king, the magic lookup is not
    // needed.
    const Bitboard rq = (rookBits[sideToMove] | queenBits[sideToMove]) & Attacks::rank_file_mask[k];
    return !rq || !(Attacks::rookAttacks(k, occupied) & rq);
  }
  const Bitboard bq = (bishopBits[sideToMove] | queenBits[sideToMove]) & Attacks::diag_mask[k];
  return !bq || !(Attacks::bishopAttacks(k, occupied) & bq);
}

// Passing a `to` off the board asks whether the piece is pinned at all, regardless of where it
// goes.
bool Board::isPinned(ColorType c, Square from, Square to) const {
  const Square k = kingPos[c];
  if (k == InvalidSquare || !OnBoard(from)) return false;
  return shieldsKing(*this, k, from, to, OppositeColor(c));
}

// Sliders and blockers both belong to c, so for an enemy king on kingSq these are the pieces whose
// departure can uncover a check. pinnedPieces() answers the opposite question, with sliders of the
// other side.
Bitboard Board::getPinned(Square kingSq, ColorType c) const {
  Bitboard result;
  if (kingSq == InvalidSquare) return result;
  Bitboard sliders = (Attacks::rank_file_mask[kingSq] & (rookBits[c] | queenBits[c])) |
                     (Attacks::diag_mask[kingSq] & (bishopBits[c] | queenBits[c]));
  Square s;
  while (sliders.iterate(s)) {
    const Bitboard between = Attacks::betweenSquares[s][kingSq] & occupied;
    // With two pieces in between, moving one of them leaves the line closed.
    if (between.bitCount() == 1 && (between & occupiedBy[c])) result |= between;
  }
  return result;
}

Bitboard Board::pinnedPieces(ColorType c) const {
  Bitboard result;
  const Square k = kingPos[c];
  if (k == InvalidSquare) return result;
  const ColorType o = OppositeColor(c);
  // Looking through c's own pieces finds every enemy slider that could pin one of them.
  Bitboard snipers = (Attacks::rookAttacks(k, occupiedBy[o]) & (rookBits[o] | queenBits[o])) |
                     (Attacks::bishopAttacks(k, occupiedBy[o]) & (bishopBits[o] | queenBits[o]));
  Square s;
  while (snipers.iterate(s)) {
    // An open line to the king passes the single-bit test below as well, since 0 has no second
    // bit; the occupiedBy test then rejects it.
    const Bitboard between = Attacks::betweenSquares[s][k] & occupied;
    // One piece between, and it is ours.
    if ((between.value & (between.value - 1)) == 0 && (between & occupiedBy[c])) result |= between;
  }
  return result;
}

// Meant for a position where `from` has been vacated: the scan starts at the king and stops at the
// first piece, so one still on `from` would hide whatever is behind it.
bool Board::discAttack(Square from, Square kingSq, ColorType c) const {
  if (!OnBoard(from) || !OnBoard(kingSq)) return false;
  const int dir = Attacks::directions[kingSq][from];
  return dir != 0 && getDirectionalAttack(kingSq, dir, c) != InvalidSquare;
}

bool Board::discAttackDiag(Square from, Square kingSq, ColorType c) const {
  if (!OnBoard(from) || !OnBoard(kingSq)) return false;
  const int dir = Attacks::directions[kingSq][from];
  return dir != 0 && !isStraight(dir) && getDirectionalAttack(kingSq, dir, c) != InvalidSquare;
}

bool Board::discAttackRankFile(Square from, Square kingSq, ColorType c) const {
  if (!OnBoard(from) || !OnBoard(kingSq)) return false;
  const int dir = Attacks::directions[kingSq][from];
  return dir != 0 && isStraight(dir) && getDirectionalAttack(kingSq, dir, c) != InvalidSquare;
}

bool Board::pinOnDiag(Square sq, Square target, ColorType c) const {
  if (!OnBoard(sq) || !OnBoard(target) || !Attacks::diag_mask[sq].isSet(target)) return false;
  const Bitboard between = Attacks::betweenSquares[sq][target] & occupied;
  if (between.bitCount() != 1 || !(between & occupiedBy[c])) return false;
  const PieceType t = TypeOfPiece(squares[between.firstOne()]);
  // These two cannot move along a diagonal, so such a blocker can only leave the line. The
  // occupants of sq and target are not examined.
  return t == Rook || t == Knight;
}

bool Board::pinOnRankOrFile(Square sq, Square target, ColorType c) const {
  if (!OnBoard(sq) || !OnBoard(target) || !Attacks::rank_file_mask[sq].isSet(target)) return false;
  const Bitboard between = Attacks::betweenSquares[sq][target] & occupied;
  if (between.bitCount() != 1 || !(between & occupiedBy[c])) return false;
  const PieceType t = TypeOfPiece(squares[between.firstOne()]);
  // The counterpart for straight lines; a pawn is not counted, as it may advance along a file.
  return t == Bishop || t == Knight;
}

// ---------------------------------------------------------------------------------------------
// Draws

int Board::repCount(int n) const {
  // Counts earlier occurrences only, so a position on the board for the third time gives 2.
  // Nothing before the last reset of halfMoves is searched.
  if (state.halfMoves < 3) return 0;
  const uint64_t key = state.hashKey;
  int count = 0;
  // Steps by two, because only positions with the same side to move can match. With repTop 9 and
  // halfMoves 4 the current key is entry 8, and entries 6 and 4 are compared.
  for (int back = 2; back <= state.halfMoves && repTop - 1 - back >= 0; back += 2) {
    if (repHistory[repTop - 1 - back] == key && ++count >= n) break;
  }
  return count;
}

bool Board::materialDraw() const {
  if (material[White].hasPawns() || material[Black].hasPawns()) return false;
  if (material[White].value > KING_VALUE + BISHOP_VALUE ||
      material[Black].value > KING_VALUE + BISHOP_VALUE)
    return false;
  // One side has a bare king and the other, by the test above, at most the value of a bishop
  // besides its king.
  if (material[White].value <= KING_VALUE || material[Black].value <= KING_VALUE) return true;
  // One minor piece each.
  if (knightBits[White] || knightBits[Black]) return false;
  const Bitboard bishops = bishopBits[White] | bishopBits[Black];
  // Bishops that all stand on one colour of squares count as a draw, for example c1 and f8, both
  // dark. Bishops on opposite colours give false.
  return (bishops & white_squares) == bishops || (bishops & black_squares) == bishops;
}

}  // namespace merlon
