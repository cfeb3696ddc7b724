// CalendarTest.cpp: origin, elapsed days and hours, unlocking, the countdown and the play streak,
// with the clock moved through its seam.
#include <gtest/gtest.h>

#include "platform/SettingsKeys.h"
#include "puzzle/Clock.h"
#include "puzzle/Puzzle.h"
#include "state/ResourceManager.h"
#include "tests/puzzle/FreshStore.h"
#include "tests/state/TestCatalogue.h"

namespace tarnwick {
namespace {

using testing::kMorning;  // 10:00:00 UTC

// The constants count seconds, the unit of time_t here, so a moment reads as a sum: 4 * kDay + 5 *
// kMinute is 345900 seconds after kMorning.
constexpr std::time_t kMinute = 60;
constexpr std::time_t kHour = 3600;
constexpr std::time_t kDay = 86400;

// Each test starts with a full catalogue and days 1 to 5 opened, but with no origin set. A test
// that needs the calendar running has to call setFirstStartTime itself, after placing the clock.
class CalendarRules : public testing::FreshStore {
 protected:
  void SetUp() override {
    // The base goes first because loading the catalogue and opening puzzles write to the settings
    // store.
    FreshStore::SetUp();
    manager = ResourceManager::createInstance(clock);
    manager->loadPuzzlesFrom(testing::fullCatalogue());
    manager->setOpenedFirst5Puzzles();
  }
  void TearDown() override {
    // The manager goes before the base, the reverse of SetUp; the raw pointer must not be used
    // after this call.
    ResourceManager::destroyInstance();
    FreshStore::TearDown();
  }
  // Offsets are absolute from kMorning and do not add up: at(kDay) after at(2 * kDay) moves the
  // clock back.
  void at(std::time_t offset) { clock.set(kMorning + offset); }
  // Days are listed in the order the manager returns them, so comparing with an ascending list
  // checks the order as well as the contents.
  std::vector<int> openedDays() {
    std::vector<int> days;
    for (Puzzle* puzzle : manager->getPuzzlesOpened()) days.push_back(puzzle->getDay());
    return days;
  }

  ResourceManager* manager = nullptr;
};

TEST_F(CalendarRules, NothingRunsBeforeTheFirstOpening) {
  at(10 * kDay);
  EXPECT_EQ(manager->getFirstStartTime(), "");
  // The flag picks the unit, true for full days and false for hours; -1 means that no origin is
  // stored, which keeps it apart from a real difference of 0.
  EXPECT_EQ(manager->getFirstStartTimeDayDiff(true), -1);
  EXPECT_EQ(manager->getFirstStartTimeDayDiff(false), -1);
  EXPECT_EQ(manager->getHoursToPuzzleUnlock(), -1);
  EXPECT_EQ(manager->gethoursToUnlackPuzzle(), "");
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 0);
  EXPECT_FALSE(store().contains(keys::DaysElapsedSaved.name)) << "the saved count is untouched";
  EXPECT_EQ(manager->getPuzzlesOpenedCount(), 5);
}

TEST_F(CalendarRules, OriginIsTheFirstOpeningOnly) {
  at(0);
  manager->setFirstStartTime();
  at(3 * kHour);
  manager->setFirstStartTime();
  EXPECT_EQ(manager->getFirstStartTime(), "2026-03-10 10:00:00");
  // Three hours since the first call. Had the second call moved the origin, this would read 0.
  EXPECT_EQ(manager->getFirstStartTimeDayDiff(false), 3);
}

// A day is a full 24 hours from the origin, not a change of date. The return value is the number
// of puzzles opened by that call.
TEST_F(CalendarRules, OnePuzzleOpensPerFullDay) {
  at(0);
  manager->setFirstStartTime();

  at(kDay - kMinute);  // 09:59 the next day
  EXPECT_EQ(manager->getFirstStartTimeDayDiff(true), 0);
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 0);
  EXPECT_EQ(openedDays(), (std::vector<int>{1, 2, 3, 4, 5}));

  at(kDay);  // 10:00
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 1);
  EXPECT_EQ(openedDays(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 0) << "the same day is counted once";

  at(4 * kDay + 5 * kMinute);  // three days later, at the first list screen
  EXPECT_EQ(manager->getFirstStartTimeDayDiff(true), 4);
  // Four days have elapsed and one was already counted, so 4 - 1 = 3 puzzles open: days 7, 8 and
  // 9.
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 3);
  EXPECT_EQ(openedDays(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 4);
}

TEST_F(CalendarRules, CoinUnlockedDayIsSkipped) {
  at(0);
  manager->setFirstStartTime();
  manager->getPuzzle(6)->setOpened();  // bought on the first day
  at(kDay + kHour);
  // The elapsed day goes to the lowest puzzle still locked. Day 6 is already open, so day 7 takes
  // the opening and a purchase does not use up a free one.
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 1);
  EXPECT_TRUE(manager->getPuzzle(7)->isOpened());
  EXPECT_TRUE(manager->getPuzzle(8)->isLocked());
}

// The saved count only rises, and just the days beyond it open puzzles. The calls give 2, 0, 0, 0
// and 4 - 2 = 2, which with the first five makes 9.
TEST_F(CalendarRules, ClockSetBackAndForwardNeverOpensADayTwice) {
  at(0);
  manager->setFirstStartTime();
  at(2 * kDay);
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 2);
  at(-kDay);  // before the origin
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 0);
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 2) << "the count does not follow the clock back";
  at(kDay);  // still behind the count
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 0);
  at(2 * kDay);
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 0) << "days already counted stay counted";
  at(4 * kDay);  // four real days: four openings, whatever the clock did between
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 2);
  EXPECT_EQ(manager->getPuzzlesOpenedCount(), 9);
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 4);
}

TEST_F(CalendarRules, MoreDaysThanLockedPuzzlesOpensThemAll) {
  at(0);
  manager->setFirstStartTime();
  at(400 * kDay);
  // Of 200 puzzles 5 were open, so 195 is all there is to open. The saved count still records the
  // 400 days, not the number of openings.
  EXPECT_EQ(manager->unlockPuzzlesForElapsedDays(), 195);
  EXPECT_EQ(manager->getPuzzlesLockedCount(), 0);
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 400);
}

TEST_F(CalendarRules, CountdownText) {
  at(0);
  manager->setFirstStartTime();

  // This step has to come before the 30-minute one, which sets HourLess to 1; the stored value
  // would otherwise already differ from the 0 checked here. The minutes are 59 - 20 = 39.
  at(5 * kHour + 20 * kMinute);
  EXPECT_EQ(keys::HourLess.get(), 0);
  EXPECT_EQ(manager->gethoursToUnlackPuzzle(), "19h:39m");

  at(30 * kMinute);
  EXPECT_EQ(manager->getHoursToPuzzleUnlock(), 23);
  EXPECT_EQ(keys::HourLess.get(), 1) << "the first hour of a period sets the correction";
  EXPECT_EQ(manager->gethoursToUnlackPuzzle(), "23h:29m");

  at(23 * kHour + 50 * kMinute);
  // In the last hour the minutes are 60 - 50 = 10, whereas the earlier hours above count from 59,
  // as in 59 - 30 = 29.
  EXPECT_EQ(manager->gethoursToUnlackPuzzle(), "00h:10m");
  EXPECT_EQ(manager->getMinutes(), 50);
}

// Every countdown field stays in range, wherever the clock stands against the origin.
TEST_F(CalendarRules, CountdownFieldsStayInRange) {
  at(0);
  manager->setFirstStartTime();
  struct Case {
    std::time_t offset;
    const char* shown;
  };
  // The rows share one manager and one store, so a stored correction carries over from row to row.
  // A full hour left shows as 59 minutes, so the minute field does not reach 60.
  const Case cases[] = {
      {-kHour - 2 * kMinute, "23h:59m"},      // clock set back before the origin
      {-3 * kDay - 30 * kMinute, "23h:59m"},  // days before it
      {23 * kHour, "00h:59m"},                // a full hour left
      {23 * kHour + 59 * kMinute, "00h:01m"},
      {2 * kDay + 10 * kMinute, "23h:49m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    at(c.offset);
    const std::string text = manager->gethoursToUnlackPuzzle();
    EXPECT_EQ(text, c.shown);
    // This must stop the test on failure, because the lines below read fixed positions: in
    // "23h:59m" the hours start at 0 and the minutes at 4. On a shorter text substr or stoi could
    // throw.
    ASSERT_EQ(text.size(), 7u);
    const int hours = std::stoi(text.substr(0, 2));
    const int minutes = std::stoi(text.substr(4, 2));
    EXPECT_TRUE(hours >= 0 && hours <= 23) << text;
    EXPECT_TRUE(minutes >= 0 && minutes <= 59) << text;
  }
}

// The call does two things: it returns the streak and stores the current date as the last one
// played. That makes the order of the steps part of the test.
TEST_F(CalendarRules, ConsecutivePlayDays) {
  at(0);
  EXPECT_EQ(manager->getLastGamePlayedTimeDayDiff(), 0);
  EXPECT_EQ(keys::LastGamePlayed.get(), "2026-03-10");
  at(5 * kHour);
  EXPECT_EQ(manager->getLastGamePlayedTimeDayDiff(), 0) << "same day: unchanged";
  at(kDay);
  EXPECT_EQ(manager->getLastGamePlayedTimeDayDiff(), 1);
  at(kDay + 13 * kHour);  // 23:00 the same day
  EXPECT_EQ(manager->getLastGamePlayedTimeDayDiff(), 1);
  at(2 * kDay - 9 * kHour);  // 01:00 the day after: counts from midnight, not from the play
  // Only two hours after the play at 23:00, but the date has changed, so the streak goes from 1 to
  // 2.
  EXPECT_EQ(manager->getLastGamePlayedTimeDayDiff(), 2);
  at(4 * kDay);  // a day skipped
  // The last stored date is 12 March and the clock is now on the 14th, so the streak starts again
  // at 0.
  EXPECT_EQ(manager->getLastGamePlayedTimeDayDiff(), 0);
  EXPECT_EQ(keys::LastGamePlayed.get(), "2026-03-14");
}

}  // namespace
}  // namespace tarnwick
