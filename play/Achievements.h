// Achievements.h: the ten one-time achievements, their order and rewards, and the grant rule.
#pragma once

#include <span>

#include "platform/SettingsKeys.h"

namespace tarnwick {

class Puzzle;

// What a check looks at, gathered at the moment of the check.
struct AchievementFacts {
  bool currentSolved = false;
  int currentDay = 0;
  int currentStars = 0;
  bool someSolvedHasThreeStars = false;
  int solvedCount = 0;
  int totalStars = 0;
  // The days-in-a-row counter (the calendar advances it while reading it).
  int daysInRow = 0;

  // From the ResourceManager's collection and calendar, for `current`.
  static AchievementFacts collect(const Puzzle& current);
};

struct AchievementRule {
  const keys::BoolKey* flag;
  const char* textKey;
  int coins;
  bool (*holds)(const AchievementFacts&);
};

// The rules in the order they are tested. "Achieve_100ST" stands in the place of
// "Achieve_50PS" and is tested only once that one is set.
std::span<const AchievementRule> achievementRules();

// The first rule whose flag is not set and whose criterion holds; it stores the flag and adds
// the reward to the wallet ("CoinsAtStart") before returning. Null when none holds. At most one
// achievement is granted per call; one that was due as well waits for a later check.
const AchievementRule* grantNextAchievement(const AchievementFacts& facts);

}  // namespace tarnwick
