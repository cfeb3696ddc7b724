// CatalogueWriter.h: writes the generated sources of puzzle/: the catalogue, its rows and credits,
// the library.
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
  // The credit compiled in beside the entry; all empty when the origin is not known.
  std::string composer, year, source, id;
};

// One problem of the Classics library as it will be compiled in.
struct LibraryRow {
  std::string id, collection, composer, year, source, fen, tree;
};

// `text` as the body of a C++ string literal.
std::string cString(const std::string& text);

// The text of puzzle/library/LibraryTable.cpp.
std::string libraryTableSource(const std::vector<LibraryRow>& rows);

// The text of puzzle/CatalogueTable.cpp for days 1..200 (`days` holds 200 entries).
std::string catalogueTableSource(const std::vector<ChosenEntry>& days);

// The text of puzzle/ExceptionTables.cpp: the rows of every day, then the lookups.
std::string exceptionTablesSource(const std::vector<ChosenEntry>& days);

}  // namespace tarnwick::catalogue
