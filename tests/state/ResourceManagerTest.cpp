// ResourceManagerTest.cpp: the collection on a real store: first run, second run, queries,
// highscore order, the global reset and the device facts.
#include <gtest/gtest.h>

#include "platform/SettingsKeys.h"
#include "platform/SqliteSettingsStore.h"
#include "puzzle/Puzzle.h"
#include "state/ResourceManager.h"
#include "tests/app/CountingStore.h"
#include "tests/puzzle/FreshStore.h"
#include "tests/state/TestCatalogue.h"

namespace tarnwick {
namespace {

using testing::fullCatalogue;

// There is no common SetUp for the manager: a test either calls launch or takes getInstance and
// loads by itself. TearDown destroys the manager in both cases.
class Collection : public testing::FreshStore {
 protected:
  void TearDown() override {
    ResourceManager::destroyInstance();
    FreshStore::TearDown();
  }
  // One launch's worth of loading, as the splash does it.
  ResourceManager* launch(const std::vector<std::string>& entries) {
    // Reopening the store before building the manager makes a second call act like a restart: only
    // what was stored comes back. Puzzles have to be fetched again from the manager returned here.
    reopenStore();
    ResourceManager* manager = ResourceManager::createInstance(clock);
    manager->loadPuzzlesFrom(entries);
    manager->setOpenedFirst5Puzzles();
    return manager;
  }
};

TEST_F(Collection, FirstLaunchOpensDaysOneToFive) {
  ResourceManager* manager = launch(fullCatalogue());
  EXPECT_EQ(manager->puzzlesCount(), 200);
  // 200 entries less the five opened ones leave 195 locked. Days count from 1, so 0 and 201 are
  // both outside and give null.
  EXPECT_EQ(manager->getPuzzlesLockedCount(), 195);
  EXPECT_EQ(manager->getPuzzlesOpenedCount(), 5);
  EXPECT_EQ(manager->getPuzzlesSolvedCount(), 0);
  EXPECT_EQ(manager->getPuzzlesTotalStars(), 0);
  // The opening of the first five clears this flag, which is what keeps the next launch from
  // opening them again.
  EXPECT_FALSE(keys::FirstRun.get());
  for (int day = 1; day <= 5; ++day) EXPECT_TRUE(manager->getPuzzle(day)->isOpened()) << day;
  EXPECT_TRUE(manager->getPuzzle(6)->isLocked());
  EXPECT_EQ(manager->getPuzzle(0), nullptr);
  EXPECT_EQ(manager->getPuzzle(201), nullptr);
  EXPECT_EQ(manager->getPuzzleNumber(manager->getPuzzle(17)), "17");
}

TEST_F(Collection, SecondLaunchOpensNothingAgain) {
  ResourceManager* manager = launch(fullCatalogue());
  manager->getPuzzle(2)->setSolved();
  manager->getPuzzle(3)->reset();
  manager->getPuzzle(3)->setLocked();  // as a server restore could leave it
  manager = launch(fullCatalogue());
  EXPECT_TRUE(manager->getPuzzle(2)->isSolved());
  EXPECT_TRUE(manager->getPuzzle(3)->isLocked());
  // Of days 1 to 5, day 2 is solved and day 3 locked, which leaves 1, 4 and 5. A solved puzzle
  // does not count as opened.
  EXPECT_EQ(manager->getPuzzlesOpenedCount(), 3);
}

TEST_F(Collection, LoadingHappensOnce) {
  ResourceManager* manager = ResourceManager::getInstance();
  manager->loadPuzzlesFrom(fullCatalogue());
  Puzzle* first = manager->getPuzzle(1);
  // The second catalogue leaves day 1 empty, so a reload would turn the slot into null. The
  // unchanged pointer shows that the call did nothing, and that puzzles already handed out stay
  // valid.
  manager->loadPuzzlesFrom(fullCatalogue({1}));
  EXPECT_EQ(manager->getPuzzle(1), first) << "the collection is never refilled";
}

// Each write is a durable transaction, so loading must not rewrite what is already stored.
TEST_F(Collection, LoadingWritesOnlyWhatAFreshInstallLacks) {
  auto countingLaunch = [this] {
    ResourceManager::destroyInstance();
    // A memory store takes the place of the previous one first, so that the database is let go
    // before it is opened again below. The manager is destroyed even earlier, so the next one
    // loads from the reopened file.
    platform::installSettings(platform::makeMemorySettingsStore());
    auto opened = platform::openSqliteSettingsStore(folder / "settings.db");
    auto counter = std::make_unique<testing::CountingStore>(std::move(opened.store));
    // The store is handed over two lines below, so a plain pointer is kept to read the counter; it
    // holds only while that store stays installed.
    testing::CountingStore* raw = counter.get();
    platform::installSettings(std::move(counter));
    ResourceManager* manager = ResourceManager::getInstance();
    manager->loadPuzzlesFrom(fullCatalogue());
    manager->setOpenedFirst5Puzzles();
    return raw->writes();
  };
  EXPECT_EQ(countingLaunch(), 200 + 5 + 1) << "200 locked states, 5 openings, firstRun";
  // The second launch finds all 206 values in the same database file and has nothing to add.
  EXPECT_EQ(countingLaunch(), 0);
}

TEST_F(Collection, NullSlotsAreSkipped) {
  ResourceManager* manager = launch(fullCatalogue({3, 131}));
  // An empty entry keeps its slot, so the count stays 200 and day 131 is still index 130. The
  // state counts leave the gaps out: 5 - 1 = 4 opened and 195 - 1 = 194 locked, 198 together.
  EXPECT_EQ(manager->puzzlesCount(), 200);
  EXPECT_EQ(manager->getPuzzle(131), nullptr);
  EXPECT_EQ(manager->getPuzzle(3), nullptr);
  EXPECT_EQ(manager->getPuzzles()[130], nullptr);
  EXPECT_EQ(manager->getPuzzlesOpenedCount(), 4);
  EXPECT_EQ(manager->getPuzzlesLockedCount(), 194);
  // The reset has to step over the null slots as well, and it reopens only those of the first five
  // that exist.
  manager->resetPuzzles();
  EXPECT_EQ(manager->getPuzzlesOpenedCount(), 4);
}

TEST_F(Collection, ShippedCatalogueLoadsEveryReadyEntry) {
  ResourceManager* manager = ResourceManager::getInstance();
  manager->loadPuzzles();
  manager->setOpenedFirst5Puzzles();
  int ready = 0;
  for (int day = 1; day <= Puzzle::kDays; ++day) {
    // The expected number comes from trying each day on a separate puzzle, so the test still holds
    // when the shipped table grows.
    Puzzle probe{clock};
    if (probe.initWithDay(day)) ++ready;
  }
  ASSERT_GE(ready, 2) << "days 1 and 2 are always in the table";
  EXPECT_EQ(manager->puzzlesCount(), 200);
  // On a fresh store no puzzle is solved, so locked and opened together must cover each ready
  // entry.
  EXPECT_EQ(manager->getPuzzlesLockedCount() + manager->getPuzzlesOpenedCount(), ready);
  EXPECT_TRUE(manager->getPuzzle(1)->isOpened());
  EXPECT_TRUE(manager->getPuzzle(2)->isOpened());
}

TEST_F(Collection, HighscoreOrderHoldsOnlySolvedArcadeRecords) {
  ResourceManager* manager = launch(fullCatalogue());
  struct Row {
    int day;
    bool solved;
    bool arcade;
    int score;
  };
  // Day 2 has the highest score but was solved in puzzle mode, and day 4 is unsolved, so both stay
  // out of the list. Day 3 is solved in arcade mode with a score of 0, so it is listed, in last
  // place.
  const Row rows[] = {
      {1, true, true, 900},   {2, true, false, 5000}, {3, true, true, 0},
      {4, false, true, 3000}, {5, true, true, 1700},  {6, true, true, 1200},
  };
  for (const Row& row : rows) {
    Puzzle* puzzle = manager->getPuzzle(row.day);
    if (row.solved) puzzle->setSolved();
    if (row.arcade) {
      puzzle->setArcadeMode();
    } else {
      puzzle->setPuzzleMode();
    }
    puzzle->setScore(row.score);
  }
  std::vector<int> days;
  for (Puzzle* puzzle : manager->getPuzzlesSortedByScore()) days.push_back(puzzle->getDay());
  EXPECT_EQ(days, (std::vector<int>{5, 6, 1, 3}));
  // Days 5, 6 and 1 have a score above 0. The solved count below takes in puzzle mode too, so only
  // day 4 is missing from its 5.
  EXPECT_EQ(manager->getPuzzlesWithScoreCount(), 3) << "a stored score of 0 does not count";
  EXPECT_EQ(manager->getPuzzlesSolvedCount(), 5);
  EXPECT_TRUE(ResourceManager::comparePuzzleByScore(manager->getPuzzle(5), manager->getPuzzle(1)));
  // A puzzle must not come before itself: sorting algorithms need a strict order, and a comparison
  // that is true for equal scores would break it.
  EXPECT_FALSE(ResourceManager::comparePuzzleByScore(manager->getPuzzle(1), manager->getPuzzle(1)));
}

// The reset touches the puzzles and the first-run flag only. Each key set at the start is read
// back at the end to show that it survived.
TEST_F(Collection, ResetReopensFirstFiveAndLeavesCalendarCoinsAndAchievements) {
  ResourceManager* manager = launch(fullCatalogue());
  keys::CoinsAtStart.set(40);
  keys::DaysElapsedSaved.set(3);
  keys::AchieveFLS.set(true);
  manager->getPuzzle(2)->setSolved();
  manager->getPuzzle(2)->setStars(3);
  manager->getPuzzle(40)->setOpened();
  manager->getPuzzle(41)->setSolved();

  manager->resetPuzzles();
  EXPECT_TRUE(manager->getPuzzle(2)->isOpened());
  EXPECT_EQ(manager->getPuzzle(2)->getStars(), 0);
  // Days 40 and 41 go back to locked whether they were opened or solved; only days 1 to 5 end up
  // open.
  EXPECT_TRUE(manager->getPuzzle(40)->isLocked());
  EXPECT_TRUE(manager->getPuzzle(41)->isLocked());
  EXPECT_EQ(manager->getPuzzlesOpenedCount(), 5);
  EXPECT_TRUE(keys::FirstRun.get());
  EXPECT_EQ(keys::CoinsAtStart.get(), 40);
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 3);
  EXPECT_TRUE(keys::AchieveFLS.get());

  // "firstRun" stays true, so the next launch opens days 1..5 once more.
  manager->getPuzzle(4)->setSolved();
  manager = launch(fullCatalogue());
  EXPECT_TRUE(manager->getPuzzle(4)->isOpened());
  EXPECT_FALSE(keys::FirstRun.get());
}

TEST_F(Collection, FlagsStartAsDocumented) {
  ResourceManager* manager = ResourceManager::getInstance();
  EXPECT_EQ(manager->puzzlesCount(), 0) << "empty until the splash loads it";
  EXPECT_TRUE(manager->isRateGame());
  EXPECT_EQ(manager->getSceneBefore(), "");
  EXPECT_FALSE(manager->serverError);
  EXPECT_FALSE(manager->userInDB);
  // The name is set through one pointer and read through a fresh getInstance call, which shows
  // that both reach the same object.
  manager->setSceneBefore("Game");
  EXPECT_EQ(ResourceManager::getInstance()->getSceneBefore(), "Game");
  EXPECT_EQ(ResourceManager::getcolorDarkSkinB(), 1582646);
  EXPECT_EQ(ResourceManager::getcolorLightSkinB(), 0xFFFFFF);
}

TEST(DeviceFacts, TabletMeansASevenInchDiagonal) {
  // The diagonal in pixels is divided by the dpi: the root of 1280² + 800² is about 1509, and 1509
  // / 160 = 9.4. The limit of 7 is included, as 700 / 100 shows, and a dpi of 0 gives false
  // instead of a division by zero.
  EXPECT_TRUE(ResourceManager::isTabletFrame(1280, 800, 160));   // 9.4 inches
  EXPECT_FALSE(ResourceManager::isTabletFrame(1280, 720, 320));  // 4.6 inches
  EXPECT_TRUE(ResourceManager::isTabletFrame(700, 0, 100));      // exactly 7
  EXPECT_FALSE(ResourceManager::isTabletFrame(1280, 800, 0)) << "no dpi known: a phone";
}

}  // namespace
}  // namespace tarnwick
