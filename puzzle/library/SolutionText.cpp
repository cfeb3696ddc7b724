// SolutionText.cpp: standard notation for the key, each defence and its mates, and the tries.
#include "puzzle/library/SolutionText.h"

#include "engine/board.h"
#include "engine/boardio.h"
#include "engine/movegen.h"
#include "engine/notation.h"

namespace tarnwick {

using merlon::Board;
using merlon::Move;
using merlon::Notation;

namespace {

// The legal move of `board` written as `text` in coordinates; the null move when there is none.
Move legalMove(const Board& board, std::string_view text) {
  Move moves[merlon::MaxMoves];
  const int n = merlon::GenerateLegalMoves(board, moves);
  for (int i = 0; i < n; ++i)
    if (Notation::image(board, moves[i], Notation::UCI_OUT) == text) return moves[i];
  return merlon::NullMove;
}

// Plays `text` on `board` and returns its standard notation; "" when it is not legal.
std::string play(Board& board, std::string_view text) {
  const Move m = legalMove(board, text);
  if (merlon::IsNull(m)) return "";
  std::string san = Notation::image(board, m, Notation::SAN_OUT);
  board.doMove(m);
  return san;
}

}  // namespace

std::string withMateSign(std::string san) {
  while (!san.empty() && (san.back() == '+' || san.back() == '#')) san.pop_back();
  return san + "#";
}

std::string sanOf(std::string_view fen, std::string_view move) {
  Board board;
  if (!merlon::BoardIO::readFEN(board, fen)) return "";
  return play(board, move);
}

std::vector<SolutionLine> solutionLines(std::string_view fen, const SolutionTree& tree) {
  Board start;
  if (!merlon::BoardIO::readFEN(start, fen)) return {};
  std::vector<SolutionLine> lines;
  Board afterKey = start;
  const std::string key = play(afterKey, tree.key);
  if (key.empty()) return {};
  {
    SolutionLine line{SolutionLine::Kind::Key, "1." + key + "!", {tree.key}};
    if (tree.threats.empty() && !afterKey.inCheck()) {
      line.text += " (zugzwang)";
    } else if (!tree.threats.empty()) {
      // The threats are mates White would give if Black could pass: read them with Black passed.
      Board passed = afterKey;
      passed.doNull();
      std::string threat;
      for (const std::string& t : tree.threats) {
        Board b = passed;
        const std::string s = play(b, t);
        if (s.empty()) return {};
        threat += (threat.empty() ? "" : " / ") + withMateSign(s);
      }
      line.text += " (2." + threat + ")";
    }
    lines.push_back(std::move(line));
  }
  for (const Defence& d : tree.defences) {
    Board b = afterKey;
    const std::string black = play(b, d.black);
    if (black.empty() || d.mates.empty()) return {};
    std::string mates;
    for (const std::string& m : d.mates) {
      Board after = b;
      const std::string s = play(after, m);
      if (s.empty()) return {};
      mates += (mates.empty() ? "" : " / ") + withMateSign(s);
    }
    lines.push_back({SolutionLine::Kind::Variation,
                     "1..." + black + " 2." + mates,
                     {tree.key, d.black, d.mates[0]}});
  }
  for (const Try& t : tree.tries) {
    Board b = start;
    const std::string first = play(b, t.move);
    const std::string refutation = play(b, t.refutation);
    if (first.empty() || refutation.empty()) return {};
    lines.push_back(
        {SolutionLine::Kind::Try, "1." + first + "? " + refutation + "!", {t.move, t.refutation}});
  }
  return lines;
}

}  // namespace tarnwick
