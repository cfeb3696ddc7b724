// AchievementTest.cpp: the ten achievements: order, one per check, exact counts, the 50/100ST
// swap, the day counters; and the first solve in a real play.
#include <algorithm>
#include <string>
#include <vector>

#include "play/Achievements.h"
#include "tests/play/PlayHarness.h"

namespace tarnwick::testing {
namespace {

class AchievementRules : public PlayHarness {
 protected:
  // Runs one check and returns the granted flag's name, or an empty string when no rule applied.
  // The call is not a pure query: a grant sets the rule's flag and adds its coins, so repeating it
  // with the same facts can give a different answer.
  static std::string grant(const AchievementFacts& facts) {
    const AchievementRule* rule = grantNextAchievement(facts);
    return rule ? rule->flag->name : "";
  }
};

TEST_F(AchievementRules, EachCriterionAlone) {
  struct Case {
    const char* what;
    AchievementFacts facts;
    const char* granted;
    int coins;
  };
  // Starts from default facts and lets the lambda change a few, so each row states only what
  // differs from the defaults.
  auto facts = [](auto edit) {
    AchievementFacts f;
    edit(f);
    return f;
  };
  // Near misses sit beside the hits: 5 solved grants but 6 does not, so counts must match exactly.
  // Likewise 150 stars give nothing while the 50PS flag is unset.
  const Case cases[] = {
      {"nothing", facts([](AchievementFacts&) {}), "", 0},
      {"current solved", facts([](AchievementFacts& f) { f.currentSolved = true; }), "Achieve_FLS",
       10},
      {"three stars on day 3", facts([](AchievementFacts& f) {
         // The three assignments are joined by commas into one statement. The next row differs
         // only in the day, 2 instead of 3, and must grant nothing.
         f.someSolvedHasThreeStars = true, f.currentDay = 3, f.currentStars = 3;
       }),
       "Achieve_FLFS", 10},
      {"three stars on day 2", facts([](AchievementFacts& f) {
         f.someSolvedHasThreeStars = true, f.currentDay = 2, f.currentStars = 3;
       }),
       "", 0},
      {"5 solved", facts([](AchievementFacts& f) { f.solvedCount = 5; }), "Achieve_5PS", 10},
      {"6 solved", facts([](AchievementFacts& f) { f.solvedCount = 6; }), "", 0},
      {"10 solved", facts([](AchievementFacts& f) { f.solvedCount = 10; }), "Achieve_10PS", 50},
      {"50 solved", facts([](AchievementFacts& f) { f.solvedCount = 50; }), "Achieve_50PS", 50},
      {"100 stars before 50PS", facts([](AchievementFacts& f) { f.totalStars = 150; }), "", 0},
      {"100 solved", facts([](AchievementFacts& f) { f.solvedCount = 100; }), "Achieve_100PS", 100},
      {"200 solved", facts([](AchievementFacts& f) { f.solvedCount = 200; }), "Achieve_200PS", 100},
      {"7 days", facts([](AchievementFacts& f) { f.daysInRow = 7; }), "Achieve_DG7", 50},
      {"0 days", facts([](AchievementFacts& f) { f.daysInRow = 0; }), "", 0},
      {"30 days", facts([](AchievementFacts& f) { f.daysInRow = 30; }), "Achieve_DG30", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Flags and coins outlive a single row, so both are put back first; otherwise an earlier grant
    // would block or shift a later one.
    for (const AchievementRule& rule : achievementRules()) rule.flag->set(false);
    keys::CoinsAtStart.set(100);
    EXPECT_EQ(grant(c.facts), c.granted);
    // For 100 solved this expects 100 + 100 = 200; a row without a grant must leave the balance at
    // 100.
    EXPECT_EQ(keys::CoinsAtStart.get(), 100 + c.coins);
  }
}

TEST_F(AchievementRules, OnePerCheckInTableOrderSkippingGrantedOnes) {
  AchievementFacts f;
  f.currentSolved = true;
  f.solvedCount = 5;
  f.daysInRow = 14;
  // Three rules match these facts at once, yet each call grants one. The flags set by earlier
  // calls make the next call move on, and 14 days count for DG7 as a multiple of 7.
  EXPECT_EQ(grant(f), "Achieve_FLS");
  EXPECT_EQ(grant(f), "Achieve_5PS");
  EXPECT_EQ(grant(f), "Achieve_DG7");
  EXPECT_EQ(grant(f), "") << "14 is no multiple of 30 and DG7 is granted";
  // The balance is not set in this test, so the sum of 170 relies on the fixture starting with 100
  // coins.
  EXPECT_EQ(keys::CoinsAtStart.get(), 100 + 10 + 10 + 50);
}

TEST_F(AchievementRules, HundredStarsTakesTheFiftyPlaceOnceFiftyIsGranted) {
  AchievementFacts f;
  f.totalStars = 100;
  EXPECT_EQ(grant(f), "");
  keys::Achieve50PS.set(true);
  EXPECT_EQ(grant(f), "Achieve_100ST");
  f.solvedCount = 50;
  // Clearing the star flag makes it grantable again while 50PS stays set. With 50 solved and 100
  // stars both true, the star rule must win.
  keys::Achieve100ST.set(false);
  EXPECT_EQ(grant(f), "Achieve_100ST") << "row 5 is not tested once 50PS is set";
}

TEST_F(AchievementRules, ThirtyDaysWithoutSevenGrantsThirty) {
  AchievementFacts f;
  f.daysInRow = 30;
  // 30 is not a multiple of 7, so the seven-day rule does not match, and its unset flag must not
  // hold back the thirty-day one.
  EXPECT_EQ(grant(f), "Achieve_DG30");
  EXPECT_FALSE(keys::AchieveDG7.get());
}

TEST_F(AchievementRules, TheFirstSolveInPlayGrantsOnlyTheFirst) {
  start(1);
  playWord(layer()->getCurrentPuzzle()->getFirstGoodMove());
  advance(1.2f);
  // The second word is read from the black pair after the first word has been played and time
  // advanced, so these steps must keep their order.
  playWord(layer()->getBlackPair()->getWhite());
  advance(0.7f);
  // ASSERT rather than EXPECT, because the pop-up is dereferenced further down.
  ASSERT_NE(layer()->getAchievementPopup(), nullptr);
  EXPECT_EQ(layer()->getAchievementText(), LanguageManager::Translate("STRING_ACHIEVE_FLS"));
  EXPECT_EQ(layer()->getAchievementCoins(), 10);
  int granted = 0;
  // Counts the flags over the whole rule table, so an extra grant made silently during the same
  // solve would also fail the test.
  for (const AchievementRule& rule : achievementRules()) granted += rule.flag->get() ? 1 : 0;
  EXPECT_EQ(granted, 1);
  // The two coin lines read "Coins earned: 10" and "Your coins: 110", one space each.
  std::vector<std::string> lines;
  for (const scene::Node* child : layer()->getAchievementPopup()->getChildren())
    if (const auto* label = dynamic_cast<const scene::Label*>(child))
      lines.push_back(label->getString());
  // Read after the grant, so the expected line already includes the 10 coins.
  const std::string balance = std::to_string(keys::CoinsAtStart.get());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Coins earned: 10"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Your coins: " + balance), lines.end());
  EXPECT_EQ(layer()->getSuccessPopup(), nullptr) << "the success pop-up waits for OK";
  // The success pop-up is checked on both sides of this tap: absent before it, present after.
  tapButton("STRING_OK_BTN_LABEL");
  EXPECT_NE(layer()->getSuccessPopup(), nullptr);
}

}  // namespace
}  // namespace tarnwick::testing
