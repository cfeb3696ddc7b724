// CatalogueWriter.h: writes the generated catalogue sources of puzzle/.
#pragma once
#include <string>
#include <vector>
#include "tools/catalogue/Prover.h"

namespace tarnwick::catalogue {

// One day of the catalogue as it will be compiled in.
struct ChosenEntry {
  std::string text;     // the entry in the catalogue format
  std::string comment;  // composer, year, source and candidate id, one line
  EntryTables tables;
};

// The text of puzzle/CatalogueTable.cpp for days 1..200 (`days` holds 200 entries).
std::string catalogueTableSource(const std::vector<ChosenEntry>& days);

// The text of puzzle/ExceptionTables.cpp: the rows of every day, then the lookups.
std::string exceptionTablesSource(const std::vector<ChosenEntry>& days);

}  // namespace tarnwick::catalogue
