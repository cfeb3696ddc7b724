// Achievements.cpp: the achievement table and the one-per-check grant.
#include "play/Achievements.h"

#include "puzzle/Puzzle.h"
#include "state/ResourceManager.h"

namespace tarnwick {
namespace {

// Decides which achievement the player has just earned and pays its coins. The facts are gathered
// once into a plain struct, and the rules are a constant table of stored flag, text key, coins and
// a test on those facts. Granting walks the table from the top, so the order of its rows is the
// order of priority.
bool solvedCountIs(const AchievementFacts& f, int n) {
  return f.solvedCount == n;
}

// The solved-count rules need an exact match: at 11 solved puzzles the rule for 10 no longer
// holds. The day rules exclude 0 because 0 % 7 is also 0; a run of 14 days meets the first and one
// of 210 meets both.
constexpr AchievementRule kRules[] = {
    {&keys::AchieveFLS, "STRING_ACHIEVE_FLS", 10,
     [](const AchievementFacts& f) { return f.currentSolved; }},
    {&keys::AchieveFLFS, "STRING_ACHIEVE_FLFS", 10,
     [](const AchievementFacts& f) {
       return f.someSolvedHasThreeStars && f.currentDay >= 3 && f.currentStars == 3;
     }},
    {&keys::Achieve5PS, "STRING_ACHIEVE_5PS", 10,
     [](const AchievementFacts& f) { return solvedCountIs(f, 5); }},
    {&keys::Achieve10PS, "STRING_ACHIEVE_10PS", 50,
     [](const AchievementFacts& f) { return solvedCountIs(f, 10); }},
    {&keys::Achieve50PS, "STRING_ACHIEVE_50PS", 50,
     [](const AchievementFacts& f) { return solvedCountIs(f, 50); }},
    {&keys::Achieve100ST, "STRING_ACHIEVE_100ST", 50,
     [](const AchievementFacts& f) { return f.totalStars >= 100; }},
    {&keys::Achieve100PS, "STRING_ACHIEVE_100PS", 100,
     [](const AchievementFacts& f) { return solvedCountIs(f, 100); }},
    {&keys::Achieve200PS, "STRING_ACHIEVE_200PS", 100,
     [](const AchievementFacts& f) { return solvedCountIs(f, 200); }},
    {&keys::AchieveDG7, "STRING_ACHIEVE_DG7", 50,
     [](const AchievementFacts& f) { return f.daysInRow != 0 && f.daysInRow % 7 == 0; }},
    {&keys::AchieveDG30, "STRING_ACHIEVE_DG30", 100,
     [](const AchievementFacts& f) { return f.daysInRow != 0 && f.daysInRow % 30 == 0; }},
};

}  // namespace

AchievementFacts AchievementFacts::collect(const Puzzle& current) {
  ResourceManager* resources = ResourceManager::getInstance();
  AchievementFacts facts;
  facts.currentSolved = current.isSolved();
  facts.currentDay = current.getDay();
  facts.currentStars = current.getStars();
  for (const Puzzle* puzzle : resources->getPuzzlesSolved()) {
    if (puzzle->getStars() == 3) facts.someSolvedHasThreeStars = true;
  }
  facts.solvedCount = resources->getPuzzlesSolvedCount();
  facts.totalStars = resources->getPuzzlesTotalStars();
  facts.daysInRow = resources->getLastGamePlayedTimeDayDiff();
  return facts;
}

std::span<const AchievementRule> achievementRules() {
  return kRules;
}

// Stops at the first rule that holds and is not yet flagged, so further ones wait for another call
// with facts that still satisfy them. Returns null when nothing new was earned.
const AchievementRule* grantNextAchievement(const AchievementFacts& facts) {
  const bool fiftySolved = keys::Achieve50PS.get();
  for (const AchievementRule& rule : kRules) {
    // Row 5 until "Achieve_50PS" is set, then "Achieve_100ST" in its place.
    if (rule.flag == &keys::Achieve50PS && fiftySolved) continue;
    if (rule.flag == &keys::Achieve100ST && !fiftySolved) continue;
    if (rule.flag->get() || !rule.holds(facts)) continue;
    // The stored flag is what keeps the coins from being paid again on a later check.
    rule.flag->set(true);
    keys::CoinsAtStart.set(keys::CoinsAtStart.get() + rule.coins);
    return &rule;
  }
  return nullptr;
}

}  // namespace tarnwick
