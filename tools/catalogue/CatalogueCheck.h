// CatalogueCheck.h: proves the catalogue compiled into the game against its exception tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "tools/catalogue/Prover.h"

namespace tarnwick::catalogue {

struct CatalogueCheck {
  int accepted = 0;
  bool tablesMatch = false;
  std::int64_t nodes = 0;
  std::vector<std::string> problems;  // one line per rejected entry or table difference
  EntryTables derived;                // the rows the proof derives for the whole catalogue
};

// Runs checkEntry over Puzzle::dayPuzzle and compares the derived rows with the compiled-in
// keyExceptions, answerExceptions and promotionExceptions.
CatalogueCheck checkCompiledCatalogue();

}  // namespace tarnwick::catalogue
