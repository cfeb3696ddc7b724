// SolutionText.h: a solution tree in standard notation, line by line, with the moves to replay each
// line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/library/SolutionTree.h"

namespace tarnwick {

// One line of the solution as a printed collection writes it, and the moves it plays.
struct SolutionLine {
  enum class Kind { Key, Variation, Try };
  Kind kind = Kind::Variation;
  std::string text;                // "1.Qb3! (2.Qd5#)", "1...Kf5 2.Qd5#", "1.Qc3+? Kxe4!"
  std::vector<std::string> moves;  // coordinates from the start position, in order
};

// The key line first (with the threat, or "zugzwang" when there is none), then one line per
// defence with its mate (duals joined by " / "), then the tries. Empty when `fen` cannot be read
// or a move of the tree is not legal where it stands.
std::vector<SolutionLine> solutionLines(std::string_view fen, const SolutionTree& tree);

// A mating move's standard notation with the mate sign: the engine's own notation writes "+"
// where chess would allow an en-passant escape that the game does not play.
std::string withMateSign(std::string san);

// Standard notation of one coordinate move in the position; "" when it is not a legal move there.
std::string sanOf(std::string_view fen, std::string_view move);

}  // namespace tarnwick
