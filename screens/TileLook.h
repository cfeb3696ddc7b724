// TileLook.h: which stars and move marks a grid tile shows for an unlocked puzzle.
#pragma once

#include <array>

namespace tarnwick {

class Puzzle;

// Stars: in arcade mode star 1 is the key move and star 2 the answer of the current attempt;
// in puzzle mode both mean solved. Star 3 is three stars in either mode. Move marks (the two
// White moves): see of(). Pure: reads the record, draws nothing.
struct TileLook {
  std::array<bool, 3> stars{};
  bool marksDrawn = false;
  bool firstMark = false;
  bool secondMark = false;

  static TileLook of(const Puzzle& puzzle);
  bool operator==(const TileLook& other) const = default;
};

}  // namespace tarnwick
