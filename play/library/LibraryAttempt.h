// LibraryAttempt.h: one attempt at a library problem, judged against its proved solution tree.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "puzzle/library/SolutionTree.h"

namespace tarnwick {

// The rules of free play: White's first move is right when it is the key, and Black then plays
// one of the tree's defences; any other first move is answered by a reply after which White has
// no mate (the try's refutation when the tree knows it), and the attempt is lost. White's second
// move is right when the tree lists it as a mate after Black's defence. No coins, no clock, no
// record beyond the solved flag the caller keeps. Pure: no scene, no store.
class LibraryAttempt {
 public:
  enum class Result {
    Illegal,     // not a move of the game in this position, or the attempt is over
    KeyPlayed,   // the key: `black` is Black's defence, now on the board
    WrongFirst,  // not the key: `black` is Black's refutation, the attempt is lost
    Mate,        // the mate: solved
    NoMate,      // the second move does not mate: the attempt is lost
  };
  struct Step {
    Result result = Result::Illegal;
    std::string white;  // the move played, in coordinates
    std::string black;  // Black's answer, in coordinates
  };

  // False when the position cannot be read.
  bool start(std::string_view fen, SolutionTree tree);

  // Plays White's move from `from` to `to` (engine squares, a1 = 0). A pawn reaching the last
  // rank becomes the piece the tree plays there, else a queen. `pick` chooses among Black's
  // defences after the key (taken modulo their number), so callers decide how random Black is.
  Step play(int from, int to, unsigned pick);

  // The squares the piece on `from` may go to in the game (none for a Black piece).
  std::vector<int> targets(int from) const;

  const merlon::Board& board() const { return board_; }
  const SolutionTree& tree() const { return tree_; }
  const std::string& fen() const { return fen_; }
  bool isOver() const { return over_; }
  bool isSolved() const { return solved_; }
  int whiteMovesPlayed() const { return whiteMoves_; }

 private:
  merlon::Move moveFor(int from, int to) const;

  std::string fen_;
  SolutionTree tree_;
  merlon::Board board_;
  std::string defence_;  // Black's defence after the key
  int whiteMoves_ = 0;
  bool over_ = false;
  bool solved_ = false;
};

}  // namespace tarnwick
