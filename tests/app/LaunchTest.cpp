// LaunchTest.cpp: the launch sequence, the splash hand-over, relaunches, lifecycle handlers and
// rotation, headless on a real store.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/DroidSplashScene.h"
#include "app/GameApplication.h"
#include "platform/SettingsKeys.h"
#include "platform/SqliteSettingsStore.h"
#include "puzzle/Puzzle.h"
#include "scene/FileUtils.h"
#include "screens/MenuScene.h"
#include "tests/app/AppFixture.h"
#include "tests/app/CountingStore.h"

namespace tarnwick {
namespace {

using scene::Director;

// These tests drive a GameApplication from its launch call through the splash to the main menu. A
// test either calls launchToMenu, or calls applicationDidFinishLaunching itself and steps game
// time with runUntil. Much of the state sits outside the app object, in singletons such as
// Director and ResourceManager and in the settings store. A second launch in the same test
// therefore counts as a relaunch only after endProcess has reset the Director, dropped the app and
// reopened the store.
class Launch : public testing::AppFixture {
 protected:
  bool splashRunning() {
    return dynamic_cast<DroidSplashScene*>(Director::getInstance()->getRunningScene()) != nullptr;
  }
  bool menuRunning() {
    return dynamic_cast<MenuScene*>(Director::getInstance()->getRunningScene()) != nullptr;
  }
  // One process lifetime up to the main menu; returns the game time the splash took.
  float launchToMenu() {
    // Kept in the member, so the application is still alive while the caller works with the menu.
    app = std::make_unique<GameApplication>();
    EXPECT_TRUE(app->applicationDidFinishLaunching());
    // Gives up after 5 s of game time. Callers take a result above 0 as proof that the menu came
    // up.
    return runUntil([this] { return menuRunning(); }, 5.0f);
  }
  // Ends the run as a process end would, then reopens the store for the next one.
  void endProcess() {
    // The Director goes first and the queue is drained while app still exists, so work left by
    // this run is not carried into the next launch.
    Director::getInstance()->reset();
    scene::drainGameThreadQueue();
    app.reset();
    reopenStore();
    resetLookup();
    // The next launch picks its design from the frame size, so the portrait frame is set again
    // here.
    Director::getInstance()->setFrameSize(720, 1280);
  }
  // Days whose record is loaded, i.e. whose catalogue entry is ready.
  static std::vector<int> loadedDays() {
    std::vector<int> days;
    for (int day = 1; day <= Puzzle::kDays; ++day) {
      // getPuzzle gives null for a day that is not loaded yet; such days are left out, so callers
      // can use the returned ones without a check.
      if (ResourceManager::getInstance()->getPuzzle(day)) days.push_back(day);
    }
    return days;
  }

  std::unique_ptr<GameApplication> app;
};

TEST_F(Launch, FreshInstallSeedsSettingsAndOpensTheFirstFiveAfterTheSplash) {
  // Two values are stored ahead of the launch to tell seeding from overwriting: the skin goes from
  // B back to A, while Sound keeps what was stored.
  store().setString("AorBskin", "B");
  store().setBool("Sound", true);
  app = std::make_unique<GameApplication>();
  ASSERT_TRUE(app->applicationDidFinishLaunching());
  // No frame has run yet, so these values must have been written inside
  // applicationDidFinishLaunching itself.
  EXPECT_EQ(keys::CoinsAtStart.get(), 100);
  EXPECT_TRUE(keys::FirstRunForCoins.get());
  EXPECT_EQ(keys::GameStartCount.get(), 1);
  EXPECT_TRUE(keys::Sound.get()) << "the stored choice holds";
  EXPECT_EQ(keys::AorBskin.get(), "A");
  // The launch sends one code, 12, the same one that BackgroundAndForeground gets for a status bar
  // set to false.
  EXPECT_EQ(statusBarCodes, (std::vector<int>{12}));
  EXPECT_EQ(ResourceManager::getInstance()->puzzlesCount(), 0) << "nothing loads before the splash";

  float took = runUntil([this] { return menuRunning(); }, 5.0f);
  ASSERT_GT(took, 0.0f) << "the splash never handed over";
  // The lower bound shows that the splash had its full time; the 0.2 s above it leaves room for
  // whole frames and the hand-over.
  EXPECT_GE(took, DroidSplashScene::kSplashSeconds);
  EXPECT_LT(took, DroidSplashScene::kSplashSeconds + 0.2f);

  ResourceManager* manager = ResourceManager::getInstance();
  EXPECT_EQ(manager->puzzlesCount(), 200);
  for (int day : loadedDays()) {
    Puzzle* puzzle = manager->getPuzzle(day);
    // The border lies between 5 and 6: day 5 must be opened and not locked, day 6 locked and not
    // opened.
    EXPECT_EQ(puzzle->isOpened(), day <= 5) << day;
    EXPECT_EQ(puzzle->isLocked(), day > 5) << day;
  }
}

TEST_F(Launch, SecondLaunchKeepsTheBalanceAndOpensNothingAgain) {
  launchToMenu();
  EXPECT_TRUE(keys::Sound.get()) << "a new installation starts with sound";
  ResourceManager::getInstance()->getPuzzle(1)->setSolved();
  // With the balance at 0, a second grant would show up as 100. Left at 100, a repeated grant
  // could go unnoticed.
  keys::CoinsAtStart.set(0);
  keys::Sound.set(false);  // switched off in the settings
  endProcess();

  ASSERT_GT(launchToMenu(), 0.0f);
  EXPECT_FALSE(keys::Sound.get()) << "the launch does not turn sound back on";
  EXPECT_EQ(keys::CoinsAtStart.get(), 0) << "the grant is given once per installation";
  EXPECT_EQ(keys::GameStartCount.get(), 2);
  EXPECT_TRUE(ResourceManager::getInstance()->getPuzzle(1)->isSolved());
}

TEST_F(Launch, SearchPathsAndDesignForTheFrame) {
  // Set before the launch, which derives the design from it. The frame is 3:4 like the 768x1024
  // design and twice its size, hence the scale of 2048 / 1024 = 2.
  Director::getInstance()->setFrameSize(1536, 2048);
  app = std::make_unique<GameApplication>();
  app->applicationDidFinishLaunching();
  Director* director = Director::getInstance();
  EXPECT_EQ(director->getContentScaleFactor(), 2.0f);
  EXPECT_EQ(director->getDesignResolutionSize().width, 768);
  EXPECT_EQ(director->getDesignResolutionSize().height, 1024);
  EXPECT_EQ(director->getResolutionPolicy(), scene::ResolutionPolicy::FixedHeight);
  scene::FileUtils* files = scene::FileUtils::getInstance();
  std::vector<std::string> paths = files->getSearchPaths();
  ASSERT_EQ(paths.size(), 3u);
  std::string root = files->getDefaultResourceRootPath();
  EXPECT_EQ(paths[0], root + "Test_Res/");
  EXPECT_EQ(paths[1], root);
  EXPECT_EQ(paths[2], root + "Puzzle/");
  // rfind with position 0 matches at the start only, so this is a prefix test: the rest of the
  // folder name is left open.
  EXPECT_EQ(files->getSearchResolutionsOrder().front().rfind("1536x2048/wood", 0), 0u);
  EXPECT_FALSE(director->isDisplayStats());
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(Launch, StandardFrameGivesScaleOne) {
  app = std::make_unique<GameApplication>();
  app->applicationDidFinishLaunching();
  EXPECT_EQ(Director::getInstance()->getContentScaleFactor(), 1.0f);
  EXPECT_EQ(Director::getInstance()->getDesignResolutionSize().height, 1024);
}

// Reports two sizes to a running app, a 9:16 frame and then the same frame turned to 16:9. Design
// size and policy follow the shape, while the content scale chosen at launch is kept.
TEST_F(Launch, RotationToTheSameSizeChangesNothing) {
  app = std::make_unique<GameApplication>();
  app->applicationDidFinishLaunching();
  Director* director = Director::getInstance();
  // A 9:16 frame is narrower than the portrait design: the width is kept, the height grows.
  app->applicationScreenSizeChanged(720, 1280);
  EXPECT_EQ(director->getResolutionPolicy(), scene::ResolutionPolicy::FixedWidth);
  EXPECT_EQ(director->getVisibleSize().width, 768);
  // With the width held at 768, the height becomes 768 * 1280 / 720, about 1365, which is more
  // than the 1024 of the design.
  EXPECT_GT(director->getVisibleSize().height, 1024);

  // A 16:9 frame is wider than the landscape design: the height is kept and nothing is cropped.
  app->applicationScreenSizeChanged(1280, 720);
  EXPECT_EQ(director->getFrameSize().width, 1280);
  EXPECT_EQ(director->getResolutionPolicy(), scene::ResolutionPolicy::FixedHeight);
  EXPECT_EQ(director->getDesignResolutionSize().width, 1024);
  EXPECT_EQ(director->getDesignResolutionSize().height, 768);
  EXPECT_EQ(director->getVisibleSize().height, 768);
  // The height of 768 fills the 720 pixels, so the width is 768 * 1280 / 720, about 1365.3,
  // although the design itself stays 1024 wide.
  EXPECT_NEAR(director->getVisibleSize().width, 768.0f * 1280 / 720, 0.01f);
  EXPECT_EQ(director->getVisibleOrigin(), scene::Vec2());
  EXPECT_EQ(director->getContentScaleFactor(), 1.0f) << "the scale factor stays as launched";
}

TEST_F(Launch, BackgroundAndForeground) {
  app = std::make_unique<GameApplication>();
  app->applicationDidFinishLaunching();
  Director* director = Director::getInstance();
  // The launch has already sent a code; clearing leaves just those of the handlers called below.
  statusBarCodes.clear();

  app->applicationDidEnterBackground();
  EXPECT_TRUE(director->isPaused());
  EXPECT_FALSE(director->isAnimating());
  app->applicationWillEnterForeground();
  EXPECT_FALSE(director->isPaused());
  EXPECT_TRUE(director->isAnimating());
  // The first return to the foreground ran without a stored value and gave 11; this one makes the
  // second give 12. Going to the background adds no code.
  keys::StatusBar.set(false);
  app->applicationWillEnterForeground();
  EXPECT_EQ(statusBarCodes, (std::vector<int>{11, 12})) << "missing key shows, false hides";
}

TEST_F(Launch, ShutdownDuringTheSplashLoadsNothing) {
  app = std::make_unique<GameApplication>();
  app->applicationDidFinishLaunching();
  // The condition is never met, so this simply runs 0.1 s of game time.
  runUntil([] { return false; }, 0.1f);
  ASSERT_TRUE(splashRunning()) << "the shutdown must come while the splash is up";
  Director::getInstance()->reset();
  EXPECT_EQ(ResourceManager::getInstance()->puzzlesCount(), 0);
}

// Figures, not limits: how many durable writes a launch costs on a fresh install and after.
TEST_F(Launch, SettingsWritesPerLaunch) {
  auto counted = [this] {
    // The memory store takes the place of the installed one first, so the database file is not
    // opened again while that store still holds it.
    platform::installSettings(platform::makeMemorySettingsStore());
    auto opened = platform::openSqliteSettingsStore(folder / "settings.db");
    auto counter = std::make_unique<testing::CountingStore>(std::move(opened.store));
    // Ownership moves to the settings, so this pointer is good only as long as the counting store
    // stays installed.
    testing::CountingStore* raw = counter.get();
    platform::installSettings(std::move(counter));
    return raw;
  };
  testing::CountingStore* first = counted();
  launchToMenu();
  // Read before endProcess, which reopens the store and may end the life of the counter.
  int fresh = first->writes();
  endProcess();
  // Installed after endProcess, since reopening the store there would push the counter out again.
  testing::CountingStore* second = counted();
  launchToMenu();
  int again = second->writes();
  std::printf("settings writes: fresh install %d, second launch %d\n", fresh, again);
  RecordProperty("fresh_install_writes", fresh);
  RecordProperty("second_launch_writes", again);
  EXPECT_LT(again, fresh) << "a relaunch does not rewrite the collection";
}

}  // namespace
}  // namespace tarnwick
