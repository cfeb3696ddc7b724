// board.h: the position: mailbox and bitboards kept in step, hash keys, history, move making,
// queries.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/attacks.h"
#include "engine/bitboard.h"
#include "engine/boardhash.h"
#include "engine/material.h"
#include "engine/move.h"
#include "engine/types.h"

namespace merlon {

// The part of a position that undoMove restores by copy: the caller saves `state` before
// doMove and hands it back to undoMove.
struct BoardState {
  uint64_t hashKey = 0;
  Square epSquare = InvalidSquare;  // square of the pawn that just advanced two, only if capturable
  int halfMoves = 0;                // plies since the last capture, pawn move or castling
  CheckStatusType checkState = CheckUnknown;
  CastleType castling[2] = {CanCastleEitherSide, CanCastleEitherSide};
};

// A plain value object; never shared between threads (each search thread has its own copy).
// The attack tables are built on first construction if the engine has not built them yet.
//
// Invariants: squares, the bitboards, kingPos, material, the keys and occupied always agree;
// repHistory[repTop - 1] is the current key. Code that edits `squares` directly must call
// setSecondaryVars() afterwards.
class Board {
 public:
  static constexpr int RepHistorySize = 1024;

  Piece squares[64];
  Square kingPos[2];  // InvalidSquare when that king is absent
  Material material[2];
  ColorType sideToMove;
  BoardState state;
  uint64_t pawnKey[2];
  Bitboard pawnBits[2], knightBits[2], bishopBits[2], rookBits[2], queenBits[2];
  Bitboard occupiedBy[2], occupied;
  // Keys of the game and of the current search path, oldest first; the current position's key
  // is always the last entry. Games plus search paths must stay within RepHistorySize.
  uint64_t repHistory[RepHistorySize];
  int repTop;  // one past the newest entry

  static Bitboard white_squares, black_squares;

  Board();  // the standard initial position
  Board(const Board& other);
  Board& operator=(const Board& other);

  void reset();      // back to the initial position
  void makeEmpty();  // empties the squares, castling 5 for both; nothing else changes
  // Rebuilds kings, material, bitboards and keys from squares, state and sideToMove.
  void setSecondaryVars();

  // Applies a pseudo-legal move; test with wasLegal() afterwards. No validation is done.
  void doMove(Move m);
  // Reverses doMove (or doNull for the null move); `saved` is `state` as it was before.
  void undoMove(Move m, const BoardState& saved);
  void doNull();

  // --- accessors
  ColorType oppositeSide() const { return OppositeColor(sideToMove); }
  uint64_t hashCode() const { return state.hashKey; }
  uint64_t pawnHash(ColorType c) const { return pawnKey[c]; }
  Square enPassantSq() const { return state.epSquare; }
  CastleType castleStatus(ColorType c) const { return state.castling[c]; }
  bool canCastle(ColorType c) const { return state.castling[c] <= CanCastleQSide; }
  bool canCastleKSide(ColorType c) const { return state.castling[c] <= CanCastleKSide; }
  bool canCastleQSide(ColorType c) const {
    return state.castling[c] == CanCastleEitherSide || state.castling[c] == CanCastleQSide;
  }
  Square kingSquare(ColorType c) const { return kingPos[c]; }
  Piece pieceAt(Square sq) const { return squares[sq]; }
  Material& getMaterial(ColorType c) { return material[c]; }
  const Material& getMaterial(ColorType c) const { return material[c]; }
  // The bitboard of one piece type and colour; for the king the single square of kingPos.
  Bitboard pieceBits(PieceType t, ColorType c) const;
  Bitboard allPawns(ColorType c) const { return pawnBits[c]; }
  Bitboard kingBits(ColorType c) const { return kingBits_[c]; }  // empty when the king is absent

  // --- attacks
  bool anyAttacks(Square sq, ColorType c) const;
  // Also returns in `found` the attackers of the first piece class that hits.
  bool anyAttacks(Square sq, ColorType c, Bitboard& found) const;
  // Every piece of colour c attacking sq with the current occupancy.
  Bitboard calcAttacks(Square sq, ColorType c) const;
  // Pieces of c (not the king) that could move to the empty square sq without capturing.
  Bitboard calcBlocks(Square sq, ColorType c) const;
  // From sq in direction dir, the first occupied square when it holds a slider of c that moves
  // along that line; InvalidSquare otherwise.
  Square getDirectionalAttack(Square sq, int dir, ColorType c) const;
  Bitboard allPawnAttacks(ColorType c) const;
  // Slider attacks from sq seeing through c's own rooks and queens (rookAttacks) or c's own
  // queens (bishopAttacks), so batteries count as one line.
  Bitboard rookAttacks(Square sq, ColorType c) const;
  Bitboard bishopAttacks(Square sq, ColorType c) const;
  Bitboard fileAttacks(Square sq) const;
  // True when sq1 and sq2 lie on one line with every square between empty.
  bool clear(Square sq1, Square sq2) const;

  // --- check, legality, pins
  CheckStatusType getCheckStatus();
  CheckStatusType checkStatus() {
    return state.checkState != CheckUnknown ? state.checkState : getCheckStatus();
  }
  // After doMove(lastMove): the cheap test driven by the piece that moved.
  CheckStatusType checkStatus(Move lastMove);
  bool inCheck() { return checkStatus() == InCheck; }
  // Before making m: 1 gives check, 0 does not, 2 cannot tell cheaply.
  int wouldCheck(Move m) const;
  // After doMove(m): false when the side that moved left its own king attacked. The caller
  // must have been out of check before m or have generated m as an evasion.
  bool wasLegal(Move m) const;
  bool isPinned(ColorType c, Square from, Square to) const;
  Bitboard getPinned(Square kingSq, ColorType c) const;
  // The pieces of colour c that alone shield c's king from an enemy slider: those may only move
  // along that line. Empty when c has no king.
  Bitboard pinnedPieces(ColorType c) const;
  bool discAttack(Square from, Square kingSq, ColorType c) const;
  bool discAttackDiag(Square from, Square kingSq, ColorType c) const;
  bool discAttackRankFile(Square from, Square kingSq, ColorType c) const;
  bool pinOnDiag(Square sq, Square target, ColorType c) const;
  bool pinOnRankOrFile(Square sq, Square target, ColorType c) const;

  // --- draws
  // Stops counting once n is reached; the default counts every occurrence.
  int repCount(int n = RepHistorySize) const;
  bool materialDraw() const;

 private:
  static const Board& initialBoard();
  static void setupInitialBoard(Board& b);
  struct Uninitialised {};
  explicit Board(Uninitialised) {}
  void copyFrom(const Board& other);

  // Keys = false leaves state.hashKey alone (undoMove restores it by copy); pawn keys are
  // always kept.
  template <bool Keys>
  void putPiece(Square sq, PieceType t, ColorType c);
  template <bool Keys>
  void takePiece(Square sq, PieceType t, ColorType c);
  template <bool Keys>
  void movePiece(Square from, Square to, PieceType t, ColorType c);
  // Both set the castling state and return the change of the key, for the caller to apply.
  uint64_t setCastling(ColorType c, CastleType cs);
  uint64_t withdrawRookRight(ColorType c, Square rookSq);
  // Castling, en passant and promotions: rare, so kept out of the inline paths.
  void doSpecialMove(Move m);
  void undoSpecialMove(Move m);
  Bitboard& bitsFor(PieceType t, ColorType c) { return (this->*kBits[t])[c]; }
  // The king's square as a set, kept beside kingPos so that moving any piece is the same few
  // operations without a branch on its type.
  Bitboard kingBits_[2];
  static constexpr Bitboard (Board::*kBits[8])[2] = {
      &Board::pawnBits, &Board::pawnBits,  &Board::knightBits, &Board::bishopBits,
      &Board::rookBits, &Board::queenBits, &Board::kingBits_,  &Board::queenBits};
};

// ---------------------------------------------------------------------------------------------
// Move making, inline: perft and the search spend most of their time here. The helpers keep
// squares, bitboards and keys in step; material is adjusted by the callers only where it
// changes (captures and promotions).

template <bool Keys>
inline void Board::putPiece(Square sq, PieceType t, ColorType c) {
  const Piece p = int(t) + 8 * int(c);
  squares[sq] = p;
  const Bitboard m = Bitboard::mask[sq];
  if (t == King) kingPos[c] = sq;
  bitsFor(t, c) |= m;
  occupiedBy[c] |= m;
  occupied |= m;
  if constexpr (Keys) {
    const uint64_t k = BoardHash::hash_codes[sq][p];
    state.hashKey ^= k;
    pawnKey[c] ^= k & (uint64_t(0) - uint64_t(t == Pawn));
  } else if (t == Pawn) {
    pawnKey[c] ^= BoardHash::hash_codes[sq][p];
  }
}

template <bool Keys>
inline void Board::takePiece(Square sq, PieceType t, ColorType c) {
  const Piece p = int(t) + 8 * int(c);
  squares[sq] = EmptyPiece;
  const Bitboard m = ~Bitboard::mask[sq];
  bitsFor(t, c) &= m;
  occupiedBy[c] &= m;
  occupied &= m;
  if constexpr (Keys) {
    const uint64_t k = BoardHash::hash_codes[sq][p];
    state.hashKey ^= k;
    pawnKey[c] ^= k & (uint64_t(0) - uint64_t(t == Pawn));
  } else if (t == Pawn) {
    pawnKey[c] ^= BoardHash::hash_codes[sq][p];
  }
}

template <bool Keys>
inline void Board::movePiece(Square from, Square to, PieceType t, ColorType c) {
  const Piece p = int(t) + 8 * int(c);
  squares[from] = EmptyPiece;
  squares[to] = p;
  const Bitboard m = Bitboard::mask[from] | Bitboard::mask[to];
  if (t == King) kingPos[c] = to;
  bitsFor(t, c) ^= m;
  occupiedBy[c] ^= m;
  occupied ^= m;
  if constexpr (Keys) {
    const uint64_t k = BoardHash::hash_codes[from][p] ^ BoardHash::hash_codes[to][p];
    state.hashKey ^= k;
    pawnKey[c] ^= k & (uint64_t(0) - uint64_t(t == Pawn));
  } else if (t == Pawn) {
    pawnKey[c] ^= BoardHash::hash_codes[from][p] ^ BoardHash::hash_codes[to][p];
  }
}

inline uint64_t Board::setCastling(ColorType c, CastleType cs) {
  const uint64_t change =
      BoardHash::castleCode(c, state.castling[c]) ^ BoardHash::castleCode(c, cs);
  state.castling[c] = cs;
  return change;
}

// A rook left (or was taken on) rookSq: withdraw the right on that side, if still held.
inline uint64_t Board::withdrawRookRight(ColorType c, Square rookSq) {
  const CastleType cs = state.castling[c];
  if (cs > CanCastleQSide) return 0;
  const Square kSide = c == White ? 7 : 63, qSide = c == White ? 0 : 56;
  if (rookSq == kSide) {
    if (cs == CanCastleEitherSide) return setCastling(c, CanCastleQSide);
    if (cs == CanCastleKSide) return setCastling(c, CantCastleEitherSide);
  } else if (rookSq == qSide) {
    if (cs == CanCastleEitherSide) return setCastling(c, CanCastleKSide);
    if (cs == CanCastleQSide) return setCastling(c, CantCastleEitherSide);
  }
  return 0;
}

// The ordinary move or capture is written out here rather than through the helpers: the key
// stays in a register, the piece type is tested once, and each square's set is a shift.
inline void Board::doMove(Move m) {
  if (IsNull(m)) {
    doNull();
    return;
  }
  if (TypeOfMove(m) != Normal) {
    doSpecialMove(m);
    return;
  }
  // The pieces come from the move word, not the squares: it is shorter to compute, and a
  // pseudo-legal move always agrees with the board.
  const ColorType S = sideToMove, O = OppositeColor(S);
  const size_t from = size_t(m & 0xFF), to = size_t((m >> 8) & 0xFF);
  const PieceType pt = PieceMoved(m), vt = Capture(m);
  const Piece p = int(pt) + 8 * int(S);
  uint64_t key = state.hashKey;
  state.checkState = CheckUnknown;
  ++state.halfMoves;
  if (state.epSquare != InvalidSquare) {
    key ^= BoardHash::ep_codes[state.epSquare] ^ BoardHash::ep_codes[0];
    state.epSquare = InvalidSquare;
  }
  const uint64_t toBit = uint64_t(1) << to;
  if (vt != Empty) {
    const Piece victim = int(vt) + 8 * int(O);
    const uint64_t vk = BoardHash::hash_codes[to][victim];
    key ^= vk;
    bitsFor(vt, O).value &= ~toBit;
    occupiedBy[O].value &= ~toBit;
    occupied.value ^= toBit;  // the mover's exclusive-or below puts it back
    material[O].removePiece(vt);
    state.halfMoves = 0;
    if (vt == Pawn) {
      pawnKey[O] ^= vk;
    } else if (vt == Rook) {
      key ^= withdrawRookRight(O, Square(to));
    } else if (vt == King) {
      kingPos[O] = InvalidSquare;
      key ^= setCastling(O, CantCastleEitherSide);
    }
  }
  const uint64_t fromTo = (uint64_t(1) << from) | toBit;
  squares[from] = EmptyPiece;
  squares[to] = p;
  bitsFor(pt, S).value ^= fromTo;
  occupiedBy[S].value ^= fromTo;
  occupied.value ^= fromTo;
  const uint64_t k = BoardHash::hash_codes[from][p] ^ BoardHash::hash_codes[to][p];
  key ^= k;
  if (pt == Pawn) {
    pawnKey[S] ^= k;
    state.halfMoves = 0;
    if ((to ^ from) == 16 && (Attacks::ep_mask[FileOf(Square(to))][S] & pawnBits[O])) {
      state.epSquare = Square(to);
      key ^= BoardHash::ep_codes[0] ^ BoardHash::ep_codes[to];
    }
  } else if (pt == King) {
    kingPos[S] = Square(to);
    // A king that has castled keeps state 3 or 4; one that may still castle loses the right.
    if (state.castling[S] <= CanCastleQSide) key ^= setCastling(S, CantCastleEitherSide);
  } else if (pt == Rook) {
    key ^= withdrawRookRight(S, Square(from));
  }
  // Bit 63 set when White is to move, that is when S is Black.
  key = (key & ~BoardHash::SideBit) | (uint64_t(S) << 63);
  state.hashKey = key;
  sideToMove = O;
  repHistory[repTop++] = key;
}

inline void Board::undoMove(Move m, const BoardState& saved) {
  const ColorType O = sideToMove, S = OppositeColor(O);
  sideToMove = S;
  if (IsNull(m)) {
  } else if (TypeOfMove(m) == Normal) {
    const size_t from = size_t(m & 0xFF), to = size_t((m >> 8) & 0xFF);
    const PieceType pt = PieceMoved(m), vt = Capture(m);
    const Piece p = int(pt) + 8 * int(S);
    const uint64_t toBit = uint64_t(1) << to, fromTo = (uint64_t(1) << from) | toBit;
    squares[from] = p;
    bitsFor(pt, S).value ^= fromTo;
    occupiedBy[S].value ^= fromTo;
    occupied.value ^= fromTo;
    if (pt == King)
      kingPos[S] = Square(from);
    else if (pt == Pawn)
      pawnKey[S] ^= BoardHash::hash_codes[from][p] ^ BoardHash::hash_codes[to][p];
    if (vt == Empty) {
      squares[to] = EmptyPiece;
    } else {
      const Piece victim = int(vt) + 8 * int(O);
      squares[to] = victim;
      bitsFor(vt, O).value |= toBit;
      occupiedBy[O].value |= toBit;
      occupied.value |= toBit;
      material[O].addPiece(vt);
      if (vt == Pawn)
        pawnKey[O] ^= BoardHash::hash_codes[to][victim];
      else if (vt == King)
        kingPos[O] = Square(to);
    }
  } else {
    undoSpecialMove(m);
  }
  state = saved;
  --repTop;
}

// FEN text in and out: the first four fields are read; writing adds " 0 1".
std::istream& operator>>(std::istream& in, Board& board);
std::ostream& operator<<(std::ostream& out, const Board& board);

}  // namespace merlon
