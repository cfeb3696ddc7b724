// fuzz_fen.cpp: FEN text into a Board; what reads must write back, regenerate and make moves.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/board.h"
#include "engine/boardhash.h"
#include "engine/boardio.h"
#include "engine/movegen.h"

using namespace merlon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Board board;
  if (!BoardIO::readFEN(board, text)) return 0;
  std::ostringstream written;
  BoardIO::writeFEN(board, written, true);
  Board again;
  if (!BoardIO::readFEN(again, written.str()) || again.hashCode() != board.hashCode()) std::abort();
  // Every legal move must make and unmake cleanly.
  Move moves[MaxMoves];
  const int n = GenerateLegalMoves(board, moves);
  const uint64_t key = board.hashCode();
  for (int i = 0; i < n; ++i) {
    const BoardState saved = board.state;
    board.doMove(moves[i]);
    if (board.hashCode() != BoardHash::hashCode(board)) std::abort();
    board.undoMove(moves[i], saved);
  }
  if (board.hashCode() != key) std::abort();
  // The staged generator must also terminate with the null move.
  MoveGenerator staged(board, nullptr, 1);
  const bool check = board.checkStatus() == InCheck;
  for (int i = 0; i < 2 * MaxMoves; ++i)
    if (IsNull(check ? staged.nextEvasion() : staged.nextMove())) return 0;
  std::abort();
}
