// LibraryAttempt.cpp: the key, Black's defence or refutation, the mate, all from the tree and the
// mate search.
#include "play/library/LibraryAttempt.h"

#include <algorithm>

#include "engine/boardio.h"
#include "engine/notation.h"
#include "puzzle/library/MateSearch.h"

namespace tarnwick {

using merlon::Move;
using merlon::Notation;

namespace {

std::string uci(const merlon::Board& board, Move m) {
  return Notation::image(board, m, Notation::UCI_OUT);
}

// Finds a move by comparing its UCI text with that of each move gameMoves lists for this board, so
// the text must belong to exactly this position. NullMove means no match.
Move byText(const merlon::Board& board, std::string_view text) {
  Move moves[merlon::MaxMoves];
  const int n = gameMoves(board, moves);
  for (int i = 0; i < n; ++i)
    if (uci(board, moves[i]) == text) return moves[i];
  return merlon::NullMove;
}

}  // namespace

// False if the FEN can't be read or Black is to move. The previous attempt is already overwritten
// by then.
bool LibraryAttempt::start(std::string_view fen, SolutionTree tree) {
  fen_ = std::string(fen);
  tree_ = std::move(tree);
  defence_.clear();
  whiteMoves_ = 0;
  over_ = solved_ = false;
  return merlon::BoardIO::readFEN(board_, fen_) && board_.sideToMove == merlon::White;
}

// A promoting pawn has several moves with the same two squares. The one the tree wants wins, even
// a knight; otherwise the queen is taken. NullMove means no such move.
Move LibraryAttempt::moveFor(int from, int to) const {
  Move moves[merlon::MaxMoves];
  const int n = gameMoves(board_, moves);
  Move found = merlon::NullMove;
  for (int i = 0; i < n; ++i) {
    if (merlon::StartSquare(moves[i]) != from || merlon::DestSquare(moves[i]) != to) continue;
    const std::string text = uci(board_, moves[i]);
    const bool inTree = whiteMoves_ == 0 ? text == tree_.key : tree_.mates(defence_, text);
    if (inTree) return moves[i];
    if (merlon::IsNull(found) || merlon::PromoteTo(moves[i]) == merlon::Queen) found = moves[i];
  }
  return found;
}

// Promotions to one square are listed once.
std::vector<int> LibraryAttempt::targets(int from) const {
  std::vector<int> out;
  if (over_) return out;
  Move moves[merlon::MaxMoves];
  const int n = gameMoves(board_, moves);
  for (int i = 0; i < n; ++i)
    if (merlon::StartSquare(moves[i]) == from &&
        std::find(out.begin(), out.end(), merlon::DestSquare(moves[i])) == out.end())
      out.push_back(merlon::DestSquare(moves[i]));
  return out;
}

LibraryAttempt::Step LibraryAttempt::play(int from, int to, unsigned pick) {
  Step step;
  if (over_ || board_.sideToMove != merlon::White) return step;
  const Move m = moveFor(from, to);
  if (merlon::IsNull(m)) return step;
  step.white = uci(board_, m);
  SearchStats stats;
  // The counter goes up only after moveFor has used it to tell the key from the mating move.
  if (whiteMoves_++ == 0) {
    if (step.white == tree_.key) {
      board_.doMove(m);
      // The remainder keeps any pick in range: pick 7 with 3 defences takes index 1. The list must
      // not be empty.
      const Defence& d = tree_.defences[pick % tree_.defences.size()];
      const Move reply = byText(board_, d.black);
      if (merlon::IsNull(reply)) return step;  // a tree that does not fit: never for a proved one
      step.black = defence_ = d.black;
      board_.doMove(reply);
      step.result = Result::KeyPlayed;
      return step;
    }
    Move refutation = merlon::NullMove;
    for (const Try& t : tree_.tries)
      if (t.move == step.white) {
        // The refutation is Black's move, so its text is matched on a copy with White's move made.
        merlon::Board after = board_;
        after.doMove(m);
        refutation = byText(after, t.refutation);
      }
    if (merlon::IsNull(refutation)) {
      // One refutation is enough, so the search is asked for one. If none is found, step.black
      // stays empty and the attempt still ends as WrongFirst.
      Move found[1];
      if (refutationsOf(board_, m, 1, found, stats) == 1) refutation = found[0];
    }
    board_.doMove(m);
    if (!merlon::IsNull(refutation)) {
      step.black = uci(board_, refutation);
      board_.doMove(refutation);
    }
    step.result = Result::WrongFirst;
    over_ = true;
    return step;
  }
  // White's second move ends the attempt either way; the tree decides whether it mates against the
  // defence stored by the first call.
  board_.doMove(m);
  over_ = true;
  solved_ = tree_.mates(defence_, step.white);
  step.result = solved_ ? Result::Mate : Result::NoMate;
  return step;
}

}  // namespace tarnwick
