// Calendar.h: the calendar origin, elapsed days and hours, the unlock countdown, play streaks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzle/Clock.h"

namespace tarnwick {

class Puzzle;

// Puzzles open one per full 24 hours counted from the origin: the moment the player first
// opened a puzzle ("firstStartTime", UTC, whole seconds). Days count from that moment, not from
// midnight. All times come from the clock passed in, so tests move them. Until an origin exists
// every query answers -1 or "" and nothing opens.
//
// The ResourceManager owns one Calendar and forwards its calendar members to it.
// Game thread only.
class Calendar {
 public:
  // `clock` is not owned and outlives the calendar.
  explicit Calendar(const Clock& clock = systemClock()) : clock(&clock) {}

  // Stores now as the origin unless one is stored already.
  void setFirstStartTime();
  std::string getFirstStartTime() const;
  // Whole days (days) or whole hours since the origin, truncated toward zero; -1 without an
  // origin. Also sets the minutes within the current hour (getMinutes).
  int getFirstStartTimeDayDiff(bool days);
  int getMinutes() const { return static_cast<int>(minutes); }
  // Hours until the next opening, 1..24 less the "hour_less" correction; -1 without an origin.
  // Computing it in the first hour of a 24-hour period sets "hour_less" to 1 for good.
  int getHoursToPuzzleUnlock();
  // The countdown text "HHh:MMm" (hours 00..23, minutes 00..59; a clock before the origin
  // counts as the origin); "" without an origin.
  std::string gethoursToUnlackPuzzle();
  // Counts consecutive play days ("lastGamePlayedDayDiff"): +1 on the next UTC day, 0 after a
  // gap, unchanged on the same day. Returns the counter.
  int getLastGamePlayedTimeDayDiff();
  // Opens the first (elapsed days - days already counted) of `locked` (catalogue order) and
  // stores the elapsed days as counted. The count never goes down: with the clock set back
  // nothing opens and nothing is stored, so each day opens once. Returns how many records it
  // opened.
  int unlockPuzzlesForElapsedDays(const std::vector<Puzzle*>& locked);

 private:
  // Seconds from the origin to now, read once, with `minutes` set from them; nullopt
  // without an origin.
  std::optional<long long> secondsSinceOrigin();

  const Clock* clock;
  double minutes = 0.0;
};

}  // namespace tarnwick
