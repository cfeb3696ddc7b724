// CreditTest.cpp: every daily puzzle is credited to the candidate row whose board it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "puzzle/ProblemCredit.h"
#include "puzzle/Puzzle.h"
#include "tools/catalogue/Candidates.h"
#include "tools/catalogue/Prover.h"

namespace tarnwick::catalogue {
namespace {

// Ties each day's credit to the candidate table by comparing boards, not just ids. The table is
// read from the source tree named by TARNWICK_SOURCE_DIR and indexed by id; each day's credit is
// then looked up there, and its board, composer, year and source must equal the row's. Fixed
// credit lines are checked at the end.
TEST(DayCredits, EachDayNamesTheRowWithItsBoardAndThatRowsCredit) {
  const char* source = std::getenv("TARNWICK_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::vector<Candidate> candidates;
  ASSERT_TRUE(
      readCandidates(std::string(source) + "/tools/catalogue/data/twomovers.tsv", candidates));
  std::map<std::string, const Candidate*> byId;
  // The map points into the vector, so candidates must not grow or be reordered after this loop.
  // If an id occurs twice, the later row wins.
  for (const Candidate& c : candidates) byId[c.id] = &c;
  int credited = 0;
  for (int day = 1; day <= Puzzle::kDays; ++day) {
    const ProblemCredit& credit = dayCredit(day);
    CatalogueEntry entry;
    ASSERT_TRUE(parseEntry(Puzzle::dayPuzzle[day - 1], entry));
    if (std::string(credit.id).empty()) {
      // Only a board that no row has may go uncredited.
      for (const Candidate& c : candidates)
        EXPECT_NE(boardFieldFromFen(c.fen), entry.board) << "day " << day;
      EXPECT_STREQ(credit.composer, "") << "day " << day;
      continue;
    }
    ++credited;
    const auto row = byId.find(credit.id);
    // This has to stop the test, because the iterator is dereferenced on the next line.
    ASSERT_NE(row, byId.end()) << "day " << day << ": " << credit.id;
    EXPECT_EQ(boardFieldFromFen(row->second->fen), entry.board) << "day " << day;
    EXPECT_EQ(credit.composer, row->second->composer) << "day " << day;
    EXPECT_EQ(credit.year, row->second->year) << "day " << day;
    EXPECT_EQ(credit.source, row->second->source) << "day " << day;
  }
  // With exactly one day allowed to go uncredited, a credit lost by accident fails here even if
  // its board is in no row.
  EXPECT_EQ(credited, Puzzle::kDays - 1) << "day 131's board is in no row";
  EXPECT_EQ(creditLine(dayCredit(1)), "Frank Teed vs Eugene Delmar, 1896, game, New York");
  EXPECT_EQ(creditLine(dayCredit(2)), "Baird, Edith Elina Helen, 1893, The Chess Review");
  EXPECT_EQ(creditLine(dayCredit(0)), "");
  EXPECT_EQ(creditLine("Loyd, Samuel", "", "Chess Monthly"), "Loyd, Samuel, Chess Monthly");
}

}  // namespace
}  // namespace tarnwick::catalogue
