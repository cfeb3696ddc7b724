// gaviota.cpp: passing positions to the Gaviota prober and turning its answers into scores.
#include "engine/gaviota.h"

#include <iostream>

#include "engine/board.h"
#include "engine/scores.h"

#include <gtb-probe.h>

namespace merlon {

namespace {

// Translates a board into the piece lists, castling bits and en passant square the Gaviota prober
// takes, and its answer into a score relative to the side to move. The path list and the ready
// flag are shared by the whole process: initTB sets them, freeTB releases them, and a probe is
// refused while the flag is off.
const char** paths = nullptr;
bool ready = false;

}  // namespace

bool GaviotaTb::initialized() {
  return ready;
}

// Frees an earlier setup first, so it can be called again with other settings. An unknown scheme
// or a failed path leaves the prober off.
int GaviotaTb::initTB(const std::string& path, const std::string& scheme, size_t cacheBytes) {
  freeTB();
  int compression = 0;
  if (scheme == "cp1")
    compression = tb_CP1;
  else if (scheme == "cp2")
    compression = tb_CP2;
  else if (scheme == "cp3")
    compression = tb_CP3;
  else if (scheme == "cp4")
    compression = tb_CP4;
  else {
    std::cerr << "unrecognized compression scheme for GTBs: " << scheme << std::endl;
    return 0;
  }
  paths = tbpaths_init();
  paths = paths ? tbpaths_add(paths, path.c_str()) : nullptr;
  if (!paths) {
    std::cerr << "error in path initialization for Gaviota TBs" << std::endl;
    return 0;
  }
  tb_init(0, compression, paths);
  tbcache_init(cacheBytes, 96);
  tbstats_reset();
  ready = true;
  const unsigned a = tb_availability();
  // Two bits per man count, tested from the largest down: 0x0F has bits for 3 and 4 men and gives
  // 4. With no bits set the result is 0, yet the prober stays initialised and freeTB still has
  // work to do.
  if (a & 0xC0) return 6;
  if (a & 0x30) return 5;
  if (a & 0x0C) return 4;
  if (a & 0x03) return 3;
  return 0;
}

void GaviotaTb::freeTB() {
  if (!ready) return;
  tb_done();
  tbcache_done();
  paths = tbpaths_done(paths);
  ready = false;
}

bool GaviotaTb::probe_tb(const Board& board, int& score, int ply, bool hard) {
  if (!ready) return false;
  // Sixteen pieces and the end marker that closes each list.
  unsigned wSq[17], bSq[17];
  unsigned char wPc[17], bPc[17];
  int nw = 0, nb = 0;
  for (Square sq = 0; sq < 64; ++sq) {
    const Piece p = board.squares[sq];
    if (p == EmptyPiece) continue;
    // Our piece types 1..6 (pawn..king) are the prober's types.
    if (PieceColor(p) == White) {
      if (nw >= 16) return false;
      wSq[nw] = unsigned(sq);
      wPc[nw++] = static_cast<unsigned char>(TypeOfPiece(p));
    } else {
      if (nb >= 16) return false;
      bSq[nb] = unsigned(sq);
      bPc[nb++] = static_cast<unsigned char>(TypeOfPiece(p));
    }
  }
  wSq[nw] = tb_NOSQUARE;
  wPc[nw] = tb_NOPIECE;
  bSq[nb] = tb_NOSQUARE;
  bPc[nb] = tb_NOPIECE;
  unsigned castles = tb_NOCASTLE;
  if (board.canCastleKSide(White)) castles |= tb_WOO;
  if (board.canCastleQSide(White)) castles |= tb_WOOO;
  if (board.canCastleKSide(Black)) castles |= tb_BOO;
  if (board.canCastleQSide(Black)) castles |= tb_BOOO;
  // The board keeps the square of the pawn that advanced two; the prober wants the square
  // behind it, where the capturing pawn lands.
  unsigned ep = tb_NOSQUARE;
  const Square epPawn = board.enPassantSq();
  // A black pawn that went to e5 (36) gives e6 (44) when White is to move.
  if (OnBoard(epPawn)) ep = unsigned(board.sideToMove == White ? epPawn + 8 : epPawn - 8);
  const unsigned stm = board.sideToMove == White ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE;
  unsigned info = 0, plies = 0;
  const int ok = hard ? tb_probe_hard(stm, ep, castles, wSq, bSq, wPc, bPc, &info, &plies)
                      : tb_probe_soft(stm, ep, castles, wSq, bSq, wPc, bPc, &info, &plies);
  if (!ok) return false;
  if (info == tb_DRAW) {
    score = 0;
    return true;
  }
  const bool whiteWins = info == tb_WMATE;
  // Any other answer is no usable result, and score keeps its old value.
  if (info != tb_WMATE && info != tb_BMATE) return false;
  const bool moverWins = whiteWins == (board.sideToMove == White);
  // A win in 5 plies found at ply 3 scores MateScore - 8, the matching loss 8 - MateScore, so
  // nearer mates score higher for the winner.
  score = moverWins ? MateScore - int(plies) - ply : int(plies) - MateScore + ply;
  return true;
}

}  // namespace merlon
