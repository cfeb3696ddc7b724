// VerdictTest.cpp: the prover's verdict on altered and faulty entries, one fault per fixture.
#include <gtest/gtest.h>

#include "play/rules/PlainBoard.h"
#include "tests/play_rules/RulesFixture.h"
#include "tools/catalogue/Prover.h"

namespace tarnwick::catalogue {
namespace {

// Runs the prover on whole entries written as text and compares its verdicts. An entry is 64 board
// squares, then the key, then defences and answers in turn, separated by bars. Most fixtures
// extend or alter a sound entry so that a single rule breaks; the later tests solve a board
// without its moves, list the mates after one defence, and take an entry apart and join it again.
const std::string kDayOne =
    "tsldkls0bbbbb0000000000t000000bb000B0b00000LB0L0BBB00BBBTS0DK0ST|Dh5|Th5|Lg6";
const std::string kDayTwoBoard = "00000L000000000000K00b000b00kB0B00000000000tBb0B00D000000L000l00";
// Built from the board above, which must stay defined first because these strings are initialised
// in order of definition.
const std::string kDayTwo =
    kDayTwoBoard + "|Db3|Kf5|Dd5|Tb3|Ld6|Td6|Ld6|Te3|De3|Td5|Dd5|Tc3|Dc3|Bf2|De6";
// A Loyd problem the source itself calls cooked: Dd3 and Db3 both mate in two.
const std::string kCookedBoard = "000000000000000000L000000b0000000k0000000l00D0000K00000000T00000";

// The piece list uses English letters with capitals for White, while tokens use the catalogue's
// letters: the queen given as Qa7 is the piece that Dg7 moves.
std::string field(const char* pieces) {
  return testing::boardOf(pieces).catalogueField();
}

TEST(ProverVerdict, NamesTheFirstRuleAnEntryBreaks) {
  // Some rows differ by one token. Day 1 with the extra defence Tg6 is a dual because both Dg6 and
  // Lg6 mate; with Tg6 alone it has a defence without an answer and is a bad entry. After day 2,
  // the tilde answer De6 passes but Dd5 does not, as it fails against some unpaired reply.
  const struct {
    const char* name;
    std::string entry;
    Verdict verdict;
  } cases[] = {
      {"day 1 as given", kDayOne, Verdict::Accepted},
      {"day 2 as given", kDayTwo, Verdict::Accepted},
      {"a tilde pair whose move mates after every unpaired reply", kDayTwo + "|~|De6",
       Verdict::Accepted},
      {"a cooked problem", kCookedBoard + "|Dd3|Kc4|Db3", Verdict::Cooked},
      {"a defence with two mates", kDayOne + "|Tg6|Lg6", Verdict::Dual},
      {"a token no black piece can make", kDayTwo + "|Sa1|De6", Verdict::MisplacedToken},
      {"a bishop token both bishops are blocked from", kDayOne + "|Lh3|Lg6",
       Verdict::MisplacedToken},
      {"an answer that does not mate", kDayTwoBoard + "|Db3|Kf5|Dd4", Verdict::AnswerFails},
      {"a tilde pair that misses a reply", kDayTwo + "|~|Dd5", Verdict::BadTilde},
      {"a key that does not force mate", kDayTwoBoard + "|Dc2|Kf5|Dd5", Verdict::KeyFails},
      {"no pair at all", kDayTwoBoard + "|Db3", Verdict::PairCount},
      {"a repeated defence", kDayTwoBoard + "|Db3|Kf5|Dd5|Kf5|Dd5", Verdict::BadEntry},
      {"the 63-character day 131 board",
       "000000D000L000000s0000000L00ST000k00000B0l00B0000TB000000K00000|Da8|Kb3|Le6",
       Verdict::BadEntry},
      {"an odd number of move fields", kDayOne + "|Tg6", Verdict::BadEntry},
      {"two white kings", field("Ke1 Kh1 ke8 Qd1") + "|Dd7|Kd7|Dd8", Verdict::IllegalPosition},
      {"Black in check before White moves", field("Ke1 ke8 Re2") + "|Te7|Ke7|Te8",
       Verdict::IllegalPosition},
      {"a pawn on the first rank", field("Ke1 ke8 Pa1") + "|Ba2|Ke7|Ba3", Verdict::IllegalPosition},
      {"a key that mates at once", field("Kf6 kh8 Qa7") + "|Dg7|Kg7|Dg8", Verdict::ShortMate},
      {"no mate in two anywhere", field("Ke1 ke8") + "|Ke2|Ke7|Ke3", Verdict::NoSolution},
  };
  for (const auto& c : cases) {
    const EntryReport report = checkEntry(7, c.entry);
    EXPECT_EQ(report.verdict, c.verdict)
        << c.name << ": got " << verdictName(report.verdict) << " " << report.detail;
  }
}

TEST(ProverVerdict, AcceptedEntriesCarryTheirDayInEveryRow) {
  const EntryReport report = checkEntry(42, kDayTwo);
  ASSERT_EQ(report.verdict, Verdict::Accepted);
  // These loops pass on empty tables, so they check the day of whatever rows exist, not that there
  // are any.
  for (const auto& row : report.tables.keys) EXPECT_EQ(row.day, 42);
  for (const auto& row : report.tables.answers) EXPECT_EQ(row.day, 42);
  for (const auto& row : report.tables.promotions) EXPECT_EQ(row.day, 42);
  EXPECT_GT(report.nodes, 0);
}

// Solving a board from scratch finds day 2's key and every one of its seven defences, with the
// composed answers.
TEST(ProverSolve, RebuildsTheDefencesOfDayTwo) {
  const auto [entry, report] = solveBoard(2, kDayTwoBoard);
  ASSERT_EQ(report.verdict, Verdict::Accepted) << report.detail;
  EXPECT_EQ(entry.key, "Db3");
  CatalogueEntry given;
  ASSERT_TRUE(parseEntry(kDayTwo, given));
  // Each composed pair must be among the solved ones, in any order. Further pairs found by the
  // solver are allowed.
  for (const auto& pair : given.pairs)
    EXPECT_NE(std::find(entry.pairs.begin(), entry.pairs.end(), pair), entry.pairs.end())
        << pair.first << " " << pair.second;
  EXPECT_EQ(solveBoard(1, kCookedBoard).second.verdict, Verdict::Cooked);
}

TEST(ProverSolve, MatingAnswersListEveryMateAfterADefence) {
  EXPECT_EQ(matingAnswers(kDayOne, "Th5"), std::vector<std::string>{"Lg6"});
  // After Dh5 the rook can take on h5, leaving one mate, or step to g6, where queen and bishop
  // both mate. The list is sorted because its order is not part of the check.
  std::vector<std::string> mates = matingAnswers(kDayOne, "Tg6");
  std::sort(mates.begin(), mates.end());
  EXPECT_EQ(mates, (std::vector<std::string>{"Dg6", "Lg6"}));
  // A defence that cannot be played gives an empty list, not an error.
  EXPECT_TRUE(matingAnswers(kDayOne, "Sa1").empty());
}

TEST(ProverEntry, ParseAndFormatAreInverse) {
  CatalogueEntry entry;
  ASSERT_TRUE(parseEntry(kDayTwo, entry));
  EXPECT_EQ(entry.board, kDayTwoBoard);
  EXPECT_EQ(entry.key, "Db3");
  // Day 2 has 15 move tokens: the key and 14 more, which make seven pairs.
  ASSERT_EQ(entry.pairs.size(), 7U);
  EXPECT_EQ(entry.pairs[6], (std::pair<std::string, std::string>{"Bf2", "De6"}));
  EXPECT_EQ(formatEntry(entry), kDayTwo);
  EXPECT_FALSE(parseEntry("", entry));
  // A board without a key does not parse, whereas a board with a key but no pairs gets its own
  // verdict, PairCount, in the table above.
  EXPECT_FALSE(parseEntry(kDayTwoBoard, entry));
}

}  // namespace
}  // namespace tarnwick::catalogue
