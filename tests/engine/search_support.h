// search_support.h: helpers shared by the search-side engine tests: positions, mirrors, games.
#pragma once

#include <cctype>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/movegen.h"
#include "engine/notation.h"

namespace merlon::searchtest {

inline Board boardFrom(const std::string& fen) {
  Board b;
  if (!BoardIO::readFEN(b, fen)) throw std::runtime_error("bad FEN in test: " + fen);
  return b;
}

inline std::string fenOf(const Board& b) {
  std::ostringstream s;
  BoardIO::writeFEN(b, s, false);
  return s.str();
}

// The colour-flipped mirror: ranks reversed, colours swapped, side to move swapped.
inline std::string mirrorFen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side, castling, ep;
  in >> placement >> side >> castling >> ep;
  std::vector<std::string> ranks;
  std::stringstream p(placement);
  std::string r;
  while (std::getline(p, r, '/')) ranks.push_back(r);
  std::string out;
  for (auto it = ranks.rbegin(); it != ranks.rend(); ++it) {
    if (!out.empty()) out += '/';
    for (char c : *it)
      out += std::isalpha(static_cast<unsigned char>(c))
                 ? char(std::isupper(c) ? std::tolower(c) : std::toupper(c))
                 : c;
  }
  std::string castle;
  for (char c : castling)
    castle += c == '-' ? c : char(std::isupper(c) ? std::tolower(c) : std::toupper(c));
  std::string sortedCastle;
  for (char c : std::string("KQkq"))
    if (castle.find(c) != std::string::npos) sortedCastle += c;
  if (sortedCastle.empty()) sortedCastle.push_back('-');
  std::string epOut = ep;
  if (ep.size() == 2) epOut[1] = char('1' + ('8' - ep[1]));
  return out + (side == "w" ? " b " : " w ") + sortedCastle + " " + epOut;
}

// The same colour flip on a board, keeping what FEN cannot say (a side that has castled).
inline Board mirrorBoard(const Board& b) {
  Board m;
  m.makeEmpty();
  for (Square sq = 0; sq < 64; ++sq) {
    const Piece p = b.squares[sq];
    m.squares[sq ^ 56] =
        p == EmptyPiece ? EmptyPiece : MakePiece(TypeOfPiece(p), OppositeColor(PieceColor(p)));
  }
  m.sideToMove = b.oppositeSide();
  m.state.castling[White] = b.state.castling[Black];
  m.state.castling[Black] = b.state.castling[White];
  m.state.epSquare = OnBoard(b.state.epSquare) ? (b.state.epSquare ^ 56) : InvalidSquare;
  m.state.halfMoves = b.state.halfMoves;
  m.setSecondaryVars();
  return m;
}

// A game of up to `plies` random legal moves from the start, as coordinate texts; stops
// early at mate or stalemate.
inline std::vector<std::string> randomGame(unsigned seed, int plies, Board& board) {
  std::mt19937 rng(seed);
  std::vector<std::string> moves;
  board = Board();
  for (int i = 0; i < plies; ++i) {
    Move legal[MaxMoves];
    const int n = GenerateLegalMoves(board, legal);
    if (n == 0) break;
    const Move m = legal[rng() % unsigned(n)];
    moves.push_back(Notation::image(board, m, Notation::UCI_OUT));
    board.doMove(m);
  }
  return moves;
}

inline std::set<std::string> legalMoves(const Board& b) {
  Move moves[MaxMoves];
  const int n = GenerateLegalMoves(b, moves);
  std::set<std::string> s;
  for (int i = 0; i < n; ++i) s.insert(Notation::image(b, moves[i], Notation::UCI_OUT));
  return s;
}

}  // namespace merlon::searchtest
