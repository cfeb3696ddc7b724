// boardhash.cpp: computing the full position key and the pawn keys from scratch.
#include "engine/boardhash.h"

#include "engine/board.h"

namespace merlon {

uint64_t BoardHash::hashCode(const Board& board) {
  uint64_t key = 0;
  for (Square sq = 0; sq < 64; ++sq)
    if (board.squares[sq] != EmptyPiece) key ^= hash_codes[sq][board.squares[sq]];
  // a1 can never be an en passant square, so its slot stands for "none".
  key ^= ep_codes[board.state.epSquare == InvalidSquare ? 0 : board.state.epSquare];
  key ^= w_castle_status[board.state.castling[White]];
  key ^= b_castle_status[board.state.castling[Black]];
  return withSide(key, board.sideToMove);
}

uint64_t BoardHash::pawnHash(const Board& board, ColorType c) {
  uint64_t key = 0;
  Bitboard pawns = board.pawnBits[c];
  Square sq;
  while (pawns.iterate(sq)) key ^= hash_codes[sq][MakePiece(Pawn, c)];
  return key;
}

}  // namespace merlon
