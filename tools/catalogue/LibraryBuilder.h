// LibraryBuilder.h: proves every candidate row for the Classics library and writes the report of
// the rest.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tools/catalogue/Candidates.h"
#include "tools/catalogue/CatalogueWriter.h"

namespace tarnwick::catalogue {

struct RejectedRow {
  const Candidate* candidate;
  std::string label;   // the reason's kind, for the counts ("cook", "duplicate", ...)
  std::string reason;  // in full, e.g. "cook: also Qxf7"
};

struct LibraryBuild {
  std::vector<LibraryRow> accepted;
  std::vector<RejectedRow> rejected;
  std::map<std::string, int> countsByLabel() const;
};

// Every row, in file order: a row whose flags say its FEN is not the problem (fairy pieces, an
// invalid or impossible position) is rejected for that; a board already taken by an earlier row
// is a duplicate; every other row is proved under the game's rules against its stated key.
LibraryBuild buildLibrary(const std::vector<Candidate>& candidates);

// The Markdown report kept beside the data: counts by reason, then every rejected row.
std::string libraryReport(const LibraryBuild& build, std::size_t rowCount);

}  // namespace tarnwick::catalogue
