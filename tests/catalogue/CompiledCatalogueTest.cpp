// CompiledCatalogueTest.cpp: the catalogue as compiled into the game, its rows and their lookups.
#include <gtest/gtest.h>

#include <sstream>

#include "puzzle/CatalogueDump.h"
#include "puzzle/ExceptionTables.h"
#include "puzzle/Puzzle.h"
#include "tools/catalogue/CatalogueCheck.h"

namespace tarnwick::catalogue {
namespace {

// Checks the built-in puzzle rows and the exception tables that go with them. The checker first
// has to accept all the days and find the tables equal to the ones it derives; fixed rows, day
// 131's repaired board and the text dump are then compared with the stored strings. The last test
// runs the lookup functions against the same tables they read, so it shows that lookups and rows
// agree, not that the rows are right.
TEST(CompiledCatalogue, EveryEntryIsProvedAndTheTablesAreTheDerivedOnes) {
  const CatalogueCheck result = checkCompiledCatalogue();
  for (const std::string& line : result.problems) ADD_FAILURE() << line;
  EXPECT_EQ(result.accepted, Puzzle::kDays);
  EXPECT_TRUE(result.tablesMatch);
}

TEST(CompiledCatalogue, DaysOneAndTwoAreTheFixedExamples) {
  EXPECT_STREQ(Puzzle::dayPuzzle[0],
               "tsldkls0bbbbb0000000000t000000bb000B0b00000LB0L0BBB00BBBTS0DK0ST|Dh5|Th5|Lg6");
  EXPECT_STREQ(Puzzle::dayPuzzle[1],
               "00000L000000000000K00b000b00kB0B00000000000tBb0B00D000000L000l00|Db3|Kf5|Dd5|Tb3|"
               "Ld6|Td6|Ld6|Te3|De3|"
               "Td5|Dd5|Tc3|Dc3|Bf2|De6");
}

TEST(CompiledCatalogue, DayOneHundredThirtyOneKeepsTheGivenSquaresAndTheKingDefences) {
  const std::string given = "000000D000L000000s0000000L00ST000k00000B0l00B0000TB000000K00000";
  CatalogueEntry entry;
  ASSERT_TRUE(parseEntry(Puzzle::dayPuzzle[130], entry));
  ASSERT_EQ(entry.board.size(), 64U);
  // One '0' inserted somewhere before the Black king, the rest unchanged.
  bool restoredFromGiven = false;
  // The given board has 63 characters with the Black king at index 33, so 34 insert positions are
  // tried. Positions within one run of zeros give the same string, so several may match.
  for (std::size_t at = 0; at <= given.find('k'); ++at)
    restoredFromGiven = restoredFromGiven || std::string(given).insert(at, "0") == entry.board;
  EXPECT_TRUE(restoredFromGiven) << entry.board;
  for (const char* defence : {"Kb3", "Kd3", "Kd5", "Kc5", "Kb5"})
    EXPECT_TRUE(std::any_of(entry.pairs.begin(), entry.pairs.end(), [&](const auto& p) {
      return p.first == defence;
    })) << defence;
}

TEST(CompiledCatalogue, DumpPrintsEachEntryOnItsOwnLine) {
  std::ostringstream out;
  EXPECT_EQ(dumpCatalogue(out), Puzzle::kDays);
  std::istringstream lines(out.str());
  std::string line;
  int day = 0;
  while (std::getline(lines, line)) {
    // Stops a dump with too many lines before it indexes past the last row; the count after the
    // loop catches one with too few.
    ASSERT_LT(day, Puzzle::kDays);
    EXPECT_EQ(line, Puzzle::dayPuzzle[day]) << "day " << day + 1;
    ++day;
  }
  EXPECT_EQ(day, Puzzle::kDays);
}

// The lookups agree with the rows they read, bit by bit, and reject nothing outside them.
TEST(ExceptionLookups, AgreeWithTheirRows) {
  for (const KeyException& row : keyExceptions()) {
    EXPECT_TRUE(isKeyMoveRejected(row.day, row.piece, row.origin));
    // The same piece and square on a day past the catalogue must not match.
    EXPECT_FALSE(isKeyMoveRejected(row.day + Puzzle::kDays, row.piece, row.origin));
  }
  for (const AnswerException& row : answerExceptions()) {
    for (int v = 1; v <= 19; ++v) {
      bool expected = false;
      // Several rows may share day, piece and origin with different variation bits, so the
      // expected answer is gathered from all of them rather than from this row alone.
      for (const AnswerException& other : answerExceptions())
        expected =
            expected || (other.day == row.day && other.piece == row.piece &&
                         other.origin == row.origin && (other.variations & variationBit(v)) != 0);
      EXPECT_EQ(isAnswerRejected(row.day, v, row.piece, row.origin), expected)
          << row.day << " variation " << v;
    }
    EXPECT_FALSE(isAnswerRejected(row.day, 0, row.piece, row.origin)) << "no variation chosen";
  }
  for (const PromotionException& row : promotionExceptions()) {
    // The two promotion choices are coded 5 and 2, so the right one is whichever the row does not
    // call wrong.
    const int right = row.wrongPiece == 5 ? 2 : 5;
    for (int v = 1; v <= 19; ++v) {
      // A mask of 0 stands for every variation, not for none.
      if (row.variations == 0 || (row.variations & variationBit(v)) != 0) {
        EXPECT_TRUE(isPromotionWrong(row.day, v, row.wrongPiece)) << row.day << " variation " << v;
      }
    }
    // The other choice may be wrong in another variation of the same day. It is expected to pass
    // only when no row of that day names it.
    bool rightIsWrongSomewhere = false;
    for (const PromotionException& other : promotionExceptions())
      rightIsWrongSomewhere =
          rightIsWrongSomewhere || (other.day == row.day && other.wrongPiece == right);
    if (!rightIsWrongSomewhere && row.variations == 0) {
      EXPECT_FALSE(isPromotionWrong(row.day, 1, right));
    }
  }
  EXPECT_FALSE(isKeyMoveRejected(0, 2, 0));
  EXPECT_FALSE(isPromotionWrong(Puzzle::kDays + 1, 1, 5));
}

}  // namespace
}  // namespace tarnwick::catalogue
