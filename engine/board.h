// board.h: the position: mailbox and bitboards kept in step, hash keys, history, move making, queries.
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

  void reset();  // back to the initial position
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
  bool canCastleQSide(ColorType c) const { return state.castling[c] == CanCastleEitherSide || state.castling[c] == CanCastleQSide; }
  Square kingSquare(ColorType c) const { return kingPos[c]; }
  Piece pieceAt(Square sq) const { return squares[sq]; }
  Material& getMaterial(ColorType c) { return material[c]; }
  const Material& getMaterial(ColorType c) const { return material[c]; }
  // The bitboard of one piece type and colour; for the king the single square of kingPos.
  Bitboard pieceBits(PieceType t, ColorType c) const;
  Bitboard allPawns(ColorType c) const { return pawnBits[c]; }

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
  CheckStatusType checkStatus() { return state.checkState != CheckUnknown ? state.checkState : getCheckStatus(); }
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
  void setCastling(ColorType c, CastleType cs);
  void withdrawRookRight(ColorType c, Square rookSq);
  Bitboard& bitsFor(PieceType t, ColorType c) { return (this->*kBits[t])[c]; }
  // The king's square as a set, kept beside kingPos so that moving any piece is the same few
  // operations without a branch on its type.
  Bitboard kingBits_[2];
  static constexpr Bitboard (Board::*kBits[8])[2] = {&Board::pawnBits,  &Board::pawnBits, &Board::knightBits,
                                                      &Board::bishopBits, &Board::rookBits, &Board::queenBits,
                                                      &Board::kingBits_,  &Board::queenBits};
};

// FEN text in and out: the first four fields are read; writing adds " 0 1".
std::istream& operator>>(std::istream& in, Board& board);
std::ostream& operator<<(std::ostream& out, const Board& board);

}  // namespace merlon
