// ProblemSearch.cpp: catalogue tokens of engine moves and the engine board as the board layer holds
// it.
#include "tools/catalogue/ProblemSearch.h"

namespace tarnwick::catalogue {

using merlon::Board;
using merlon::Move;

std::string moveToken(Move move) {
  static constexpr char kLetters[] = "0BSLTDK";
  const int to = merlon::DestSquare(move);
  std::string token;
  token += kLetters[merlon::PieceMoved(move) & 7];
  token += static_cast<char>('a' + to % 8);
  token += static_cast<char>('1' + to / 8);
  return token;
}

PlainBoard plainFromEngine(const Board& board) {
  PlainBoard plain;
  for (int sq = 0; sq < PlainBoard::kSquares; ++sq) plain.set(sq, board.squares[sq]);
  return plain;
}

}  // namespace tarnwick::catalogue
