// Calendar.cpp: elapsed time from the stored origin, the unlocking rule and the play streak.
#include "state/Calendar.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "puzzle/Clock.h"
#include "puzzle/Puzzle.h"

namespace tarnwick {

void Calendar::setFirstStartTime() {
  std::string now = formatUtc(clock->now(), kTimestampFormat);
  if (keys::FirstStartTime.get().empty()) keys::FirstStartTime.set(now);
}

std::string Calendar::getFirstStartTime() const {
  return keys::FirstStartTime.get();
}

std::optional<long long> Calendar::secondsSinceOrigin() {
  std::string origin = keys::FirstStartTime.get();
  if (origin.empty()) return std::nullopt;
  std::time_t now = clock->now();
  // An origin the game did not write reads as "now": no days elapsed rather than garbage.
  std::time_t start = parseUtc(origin, kTimestampFormat).value_or(now);
  long long elapsed = static_cast<long long>(now) - static_cast<long long>(start);
  // A clock set before the origin reads as the origin itself: no negative minutes.
  minutes = static_cast<double>((std::max(elapsed, 0LL) % 3600) / 60);
  return elapsed;
}

int Calendar::getFirstStartTimeDayDiff(bool days) {
  std::optional<long long> elapsed = secondsSinceOrigin();
  if (!elapsed) return -1;
  return static_cast<int>(days ? *elapsed / 86400 : *elapsed / 3600);
}

int Calendar::getHoursToPuzzleUnlock() {
  std::optional<long long> elapsed = secondsSinceOrigin();
  if (!elapsed) return -1;
  // Hours and days from one reading, so an hour that ends between two readings cannot pair
  // the old hour count with the new day count. Before the origin (a clock set back) the
  // countdown runs as at the origin rather than past 24 hours.
  const long long since = std::max(*elapsed, 0LL);
  int hours = static_cast<int>(since / 3600);
  int days = static_cast<int>(since / 86400);
  int remaining = 24 * days + 24 - hours;
  if (remaining > 23) keys::HourLess.set(1);
  return remaining - keys::HourLess.get();
}

std::string Calendar::gethoursToUnlackPuzzle() {
  if (keys::FirstStartTime.get().empty()) return "";
  int hours = getHoursToPuzzleUnlock();
  int m = getMinutes();
  // In the last hour the minutes count up to the opening; a full hour left still reads 59.
  int shownMinutes = hours == 0 ? std::min(60 - m, 59) : 59 - m;
  char text[32];
  std::snprintf(text, sizeof text, "%02dh:%02dm", hours, shownMinutes);
  return text;
}

int Calendar::getLastGamePlayedTimeDayDiff() {
  std::time_t now = clock->now();
  std::string today = formatUtc(now, kDateFormat);
  std::string last = keys::LastGamePlayed.get();
  platform::SettingsTransaction update;  // the day and its count change together
  if (last.empty()) {
    keys::LastGamePlayed.set(today);
    keys::LastGamePlayedDayDiff.set(0);
    return keys::LastGamePlayedDayDiff.get();
  }
  std::optional<std::time_t> midnight = parseUtc(last, kDateFormat);
  if (!midnight) {
    // Not a date this game wrote: start counting again from today.
    keys::LastGamePlayed.set(today);
    keys::LastGamePlayedDayDiff.set(0);
    return 0;
  }
  long long n = (static_cast<long long>(now) - static_cast<long long>(*midnight)) / 86400;
  if (n == 1) keys::LastGamePlayedDayDiff.increment();
  if (n > 1) keys::LastGamePlayedDayDiff.set(0);
  if (n >= 1) keys::LastGamePlayed.set(today);
  return keys::LastGamePlayedDayDiff.get();
}

int Calendar::unlockPuzzlesForElapsedDays(const std::vector<Puzzle*>& locked) {
  if (keys::FirstStartTime.get().empty()) return 0;
  int elapsedDays = getFirstStartTimeDayDiff(true);
  const int counted = keys::DaysElapsedSaved.get();
  // A clock set back leaves the count where it was: going forward again must not open the
  // same days a second time.
  if (elapsedDays <= counted) return 0;
  int diff = elapsedDays - counted;
  // The days opened and the count of days that opened them are stored together: a kill
  // between them would open the same days again, or never.
  platform::SettingsTransaction unlock;
  int opened = 0;
  for (Puzzle* puzzle : locked) {
    if (opened >= diff) break;
    puzzle->setOpened();
    ++opened;
  }
  keys::DaysElapsedSaved.set(elapsedDays);
  return opened;
}

}  // namespace tarnwick
