// CatalogueCheck.cpp: the whole compiled-in catalogue through the prover, rows compared.
#include "tools/catalogue/CatalogueCheck.h"

#include <algorithm>

#include "puzzle/Puzzle.h"

namespace tarnwick::catalogue {
namespace {

// Proves the compiled catalogue day by day and gathers the rows derived on the way, then compares
// them with the compiled exception tables. sameRows demands equal length, content and order, so
// rows must be appended in day order. Problems are collected rather than ending the run.
template <typename Row>
bool sameRows(const std::vector<Row>& derived, std::span<const Row> compiled) {
  return std::equal(derived.begin(), derived.end(), compiled.begin(), compiled.end());
}

}  // namespace

CatalogueCheck checkCompiledCatalogue() {
  CatalogueCheck result;
  for (int day = 1; day <= Puzzle::kDays; ++day) {
    // Days count from 1 and the array from 0.
    const EntryReport r = checkEntry(day, Puzzle::dayPuzzle[day - 1]);
    result.nodes += r.nodes;
    if (r.verdict != Verdict::Accepted) {
      result.problems.push_back("day " + std::to_string(day) + ": " + verdictName(r.verdict) + " " +
                                r.detail);
      // Rejected days add their nodes but no rows, so the comparison below can fail because of
      // them as well.
      continue;
    }
    ++result.accepted;
    result.derived.keys.insert(result.derived.keys.end(), r.tables.keys.begin(),
                               r.tables.keys.end());
    result.derived.answers.insert(result.derived.answers.end(), r.tables.answers.begin(),
                                  r.tables.answers.end());
    result.derived.promotions.insert(result.derived.promotions.end(), r.tables.promotions.begin(),
                                     r.tables.promotions.end());
  }
  // && stops at the first differing table, and one message covers all three.
  result.tablesMatch = sameRows(result.derived.keys, keyExceptions()) &&
                       sameRows(result.derived.answers, answerExceptions()) &&
                       sameRows(result.derived.promotions, promotionExceptions());
  if (!result.tablesMatch)
    result.problems.push_back("exception tables differ from the derived rows");
  return result;
}

}  // namespace tarnwick::catalogue
