// core_support.h: small helpers shared by the engine core tests.
#pragma once

#include <set>
#include <sstream>
#include <string>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/movegen.h"
#include "engine/notation.h"

namespace merlon::test {

inline Board boardFrom(const std::string& fen) {
  Board b;
  // Throwing ends the test here, so no test carries on with a board that was not read properly.
  if (!BoardIO::readFEN(b, fen)) throw std::runtime_error("bad FEN in test: " + fen);
  return b;
}

// The counters flag goes straight to writeFEN and is off unless the caller asks for it.
inline std::string fenOf(const Board& b, bool counters = false) {
  std::ostringstream s;
  BoardIO::writeFEN(b, s, counters);
  return s.str();
}

// b is the position in which m is to be played, so take the text before calling doMove.
inline std::string uci(const Board& b, Move m) {
  return Notation::image(b, m, Notation::UCI_OUT);
}

// A set makes comparisons independent of the order in which moves are generated.
inline std::set<std::string> legalSet(const Board& b) {
  Move moves[MaxMoves];
  const int n = GenerateLegalMoves(b, moves);
  std::set<std::string> s;
  for (int i = 0; i < n; ++i) s.insert(uci(b, moves[i]));
  return s;
}

// The move written in coordinate notation, which must be legal in b.
inline Move moveFrom(const Board& b, const std::string& text) {
  Move moves[MaxMoves];
  const int n = GenerateLegalMoves(b, moves);
  for (int i = 0; i < n; ++i)
    if (uci(b, moves[i]) == text) return moves[i];
  throw std::runtime_error("not a legal move in test: " + text);
}

// The text is looked up among the legal moves first, so a wrong one throws before b changes.
inline void play(Board& b, const std::string& text) {
  const Move m = moveFrom(b, text);
  b.doMove(m);
}

}  // namespace merlon::test
