// CatalogueDump.h: prints the catalogue as compiled into the game (the --dump-catalogue command).
#pragma once
#include <ostream>

namespace tarnwick {

// Writes the 200 entries of Puzzle::dayPuzzle, day 1 first, one per line, each exactly as
// compiled in (an entry with no content gives an empty line). Returns the number of lines.
int dumpCatalogue(std::ostream& out);

}  // namespace tarnwick
