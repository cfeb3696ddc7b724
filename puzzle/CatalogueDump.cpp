// CatalogueDump.cpp: one line per catalogue entry, in day order.
#include "puzzle/CatalogueDump.h"

#include "puzzle/Puzzle.h"

namespace tarnwick {

int dumpCatalogue(std::ostream& out) {
  for (int day = 1; day <= Puzzle::kDays; ++day) out << Puzzle::dayPuzzle[day - 1] << '\n';
  return Puzzle::kDays;
}

}  // namespace tarnwick
