// SolutionTree.h: a proved two-mover's whole solution: key, threats, every defence with its mates,
// tries.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// Moves are coordinate text ("d1a1", "e7e8q"), read against the problem's position.
struct Defence {
  std::string black;               // one of Black's moves after the key
  std::vector<std::string> mates;  // every White move that mates after it (more than one is a dual)
};

// A first move that fails to exactly one Black reply.
struct Try {
  std::string move;
  std::string refutation;
};

struct SolutionTree {
  std::string key;
  std::vector<std::string> threats;  // the mates White threatens after the key; none in zugzwang
  std::vector<Defence> defences;     // every Black reply to the key, in generation order
  std::vector<Try> tries;

  // "key;threat threat;black:mate,mate black:mate;try:refutation try:refutation".
  std::string text() const;
  // False (and `out` unspecified) when the text does not have the four fields, a move is not
  // four or five characters of coordinates, or there is no defence or a defence without a mate.
  static bool parse(std::string_view text, SolutionTree& out);

  const Defence* defenceFor(std::string_view black) const;
  // The White move mates after that Black defence of the key.
  bool mates(std::string_view black, std::string_view white) const;
};

}  // namespace tarnwick
