// fuzz_san.cpp: move text read against a few positions; what reads as SAN must be a legal move.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/movegen.h"
#include "engine/notation.h"

using namespace merlon;

namespace {

// The first input byte picks the position; the rest is the move text.
constexpr const char* kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 b kq -",
    "4k3/8/8/3b4/8/5N2/8/1N5K w - -",
    "8/8/8/2k5/3Pp3/8/8/4K3 b - d3",
};

bool isLegal(const Board& board, Move m) {
  Move moves[MaxMoves];
  const int n = GenerateLegalMoves(board, moves);
  for (int i = 0; i < n; ++i)
    if (moves[i] == m) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Board board;
  BoardIO::readFEN(board, kPositions[data[0] % std::size(kPositions)]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Move san = Notation::value(board, board.sideToMove, Notation::SAN_IN, text);
  if (!IsNull(san)) {
    if (!isLegal(board, san)) std::abort();
    (void)Notation::image(board, san, Notation::SAN_OUT);
  }
  // Coordinate text is not checked for legality; validMove is, and must not crash.
  const Move coord = Notation::value(board, board.sideToMove, Notation::UCI_IN, text);
  if (!IsNull(coord) && validMove(board, coord)) {
    Board copy(board);
    const BoardState saved = copy.state;
    copy.doMove(coord);
    copy.undoMove(coord, saved);
    if (copy.hashCode() != board.hashCode()) std::abort();
  }
  // Reading for the side not to move works on a turned copy.
  (void)Notation::value(board, board.oppositeSide(), Notation::SAN_IN, text);
  return 0;
}
