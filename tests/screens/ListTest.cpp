// ListTest.cpp: the puzzle list by state: the initial tab, rows per tab, the early unlock, the
// reset of picked solved puzzles, row touches against arrows, leaving.
#include "scene/Label.h"
#include "screens/LevelSelectScene.h"
#include "screens/MenuScene.h"
#include "tests/screens/ScreensHarness.h"

namespace tarnwick {
namespace {

// Drives the puzzle list through its open, locked and solved tabs and checks that touches change
// the puzzles, the coins and the visible rows together. openList records the previous scene and
// starts the screen; the other helpers then look up the running list again on each call, so they
// follow tab changes and need the list screen to be running. Row numbers are positions in the
// current tab's list, not days, so the same number can mean another puzzle after a tab change or
// an unlock. Puzzles given a state by a test get it before the list is opened.
class List : public testing::ScreensHarness {
 public:
  LevelSelectLayer* openList(const std::string& before = "") {
    // Set before the scene is created, because the initial tab is chosen from it.
    manager().setSceneBefore(before);
    LevelSelectScene* screen = start(LevelSelectScene::create());
    return screen != nullptr ? screen->getLayer() : nullptr;
  }
  LevelSelectLayer* list() {
    LevelSelectScene* screen = running<LevelSelectScene>();
    return screen != nullptr ? screen->getLayer() : nullptr;
  }
  // A named node of the row showing `row` of the current list.
  const scene::Node* rowPart(int row, const char* name) {
    // The table returns no cell for a row that is scrolled out of view; the check then names the
    // row, and the caller gets null.
    scene::TableViewCell* cell = list()->getTable()->cellAtIndex(row);
    EXPECT_NE(cell, nullptr) << "row " << row << " is not in view";
    return cell != nullptr ? findByName(cell, name) : nullptr;
  }
  void solve(int day, int stars) {
    puzzle(day).setPuzzleMode();
    puzzle(day).setSolved();
    puzzle(day).setStars(stars);
  }
  std::vector<int> listedDays() {
    std::vector<int> days;
    for (Puzzle* p : list()->getList()) days.push_back(p->getDay());
    return days;
  }
};

TEST_F(List, InitialTabFollowsTheSceneBefore) {
  struct Case {
    const char* before;
    int tab;
  };
  for (const Case& c :
       {Case{"MainMenu", LevelSelectLayer::kLockedTab}, Case{"Game", LevelSelectLayer::kLockedTab},
        Case{"", LevelSelectLayer::kOpenTab}}) {
    SCOPED_TRACE(c.before);
    // The cases share one test body, so the screen left by the previous case is cleared before the
    // next one starts.
    scene::Director::getInstance()->reset();
    LevelSelectLayer* layer = openList(c.before);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTab(), c.tab);
    // The layer and the tab bar each hold a selected tab, and the two must agree.
    EXPECT_EQ(layer->getTabs()->getSelected(), c.tab);
    EXPECT_FALSE(layer->getResetButton()->isVisible());
  }
}

TEST_F(List, OpenTabCaptionAndRows) {
  // Sets up three looks of an open row: day 1 untouched, day 2 under way in arcade mode, day 3
  // under way in puzzle mode with a correct first move. They appear as rows 0, 1 and 2, showing
  // "new", a score and a full first marker.
  puzzle(2).setArcadeMode();
  puzzle(2).setInProgress();
  puzzle(3).setPuzzleMode();
  puzzle(3).setInProgress();
  puzzle(3).setDoFirstCorrectMove(true);
  LevelSelectLayer* layer = openList();
  EXPECT_EQ(listedDays(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(layer->getContentCaption()->getString(),
            LanguageManager::Translate("STRING_NEW_PUZZLE_FOR"))
      << "no calendar yet";
  EXPECT_NE(rowPart(0, "new"), nullptr);
  EXPECT_NE(rowPart(1, "score"), nullptr);
  const auto* first = dynamic_cast<const scene::Sprite*>(rowPart(2, "marker1"));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->getTexture()->getKey().ends_with("_movemarker_full.png"));
  const auto* caption = dynamic_cast<const scene::Label*>(rowPart(0, "caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getString(), LanguageManager::Translate("STRING_PUZZLE_NR") + "001");

  // Starts the calendar; until then the caption ends without a time.
  manager().setFirstStartTime();
  clock.advance(5 * 3600 + 20 * 60);
  // This tab is already selected, yet tapping it again brings the caption up to date with the
  // clock.
  tap(layer->getTabs()->getTab(LevelSelectLayer::kOpenTab));
  EXPECT_EQ(layer->getContentCaption()->getString(),
            LanguageManager::Translate("STRING_NEW_PUZZLE_FOR") + "19h:39m");
}

TEST_F(List, UnlockWithTenCoinsLeavesNoneAndListsThePuzzleAsOpen) {
  // Exactly the price of one unlock, so the purchase must succeed at the boundary and leave 0.
  keys::CoinsAtStart.set(10);
  LevelSelectLayer* layer = openList("MainMenu");
  // Days 1 to 5 are open from the start, which makes 6 the first locked row.
  EXPECT_EQ(layer->getList().front()->getDay(), 6);
  tap(rowPart(0, "unlock"));
  scene::Sprite* popup = layer->getUnlockPopup();
  ASSERT_NE(popup, nullptr);
  const auto* balance = dynamic_cast<const scene::Label*>(findByName(popup, "balance"));
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->getString(), LanguageManager::Translate("STRING_CURRENT_COINS") + "10");
  tap(findByName(popup, "confirm"));
  EXPECT_EQ(keys::CoinsAtStart.get(), 0);
  EXPECT_TRUE(puzzle(6).isOpened());
  EXPECT_EQ(layer->getTab(), LevelSelectLayer::kOpenTab);
  EXPECT_EQ(listedDays(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  // The unlock switched to the open tab, so the test has to return. Row 0 is no longer day 6,
  // which has left the locked list.
  tap(layer->getTabs()->getTab(LevelSelectLayer::kLockedTab));
  tap(rowPart(0, "unlock"));
  EXPECT_NE(layer->getNotEnoughCoinsPopup(), nullptr) << "no coins left";
  EXPECT_EQ(layer->getUnlockPopup(), nullptr);
  tap(findByName(layer->getNotEnoughCoinsPopup(), "confirm"));
  // Gives an unwanted scene change time to happen before the test checks that the same layer is
  // still running.
  run(0.5f);
  EXPECT_EQ(running<LevelSelectScene>()->getLayer(), layer) << "OK closes the pop-up only";
  EXPECT_EQ(layer->getNotEnoughCoinsPopup(), nullptr);
}

TEST_F(List, UnlockWithTooFewCoinsOnlyClicks) {
  // One coin short of the price.
  keys::CoinsAtStart.set(9);
  LevelSelectLayer* layer = openList("Game");
  tap(rowPart(0, "row"));  // a touch on a locked row offers the unlock too
  scene::Sprite* popup = layer->getUnlockPopup();
  ASSERT_NE(popup, nullptr);
  tap(findByName(popup, "confirm"));
  // Confirming has no effect here: the same pop-up stays, the 9 coins remain and the puzzle is
  // still locked. Cancel is what closes it.
  EXPECT_EQ(layer->getUnlockPopup(), popup);
  EXPECT_EQ(keys::CoinsAtStart.get(), 9);
  EXPECT_TRUE(puzzle(6).isLocked());
  tap(findByName(popup, "cancel"));
  EXPECT_EQ(layer->getUnlockPopup(), nullptr);
}

TEST_F(List, PickedSolvedPuzzlesResetTogether) {
  solve(2, 2);
  solve(4, 3);
  solve(5, 1);
  LevelSelectLayer* layer = openList();
  tap(layer->getTabs()->getTab(LevelSelectLayer::kSolvedTab));
  EXPECT_EQ(listedDays(), (std::vector<int>{2, 4, 5}));
  EXPECT_TRUE(layer->getResetButton()->isVisible());
  // Rows 0 and 1 of the solved tab are days 2 and 4; day 5 in row 2 is left unpicked as the
  // control.
  tap(rowPart(0, "check"));
  tap(rowPart(1, "check"));
  EXPECT_TRUE(puzzle(2).isSelected());
  EXPECT_TRUE(puzzle(4).isSelected());
  // The pick is stored on the puzzle at once, while the tick is checked after some frames have
  // run.
  run(0.3f);
  EXPECT_TRUE(rowPart(0, "tick")->isVisible());
  tap(layer->getResetButton());
  EXPECT_EQ(layer->getTab(), LevelSelectLayer::kOpenTab);
  EXPECT_TRUE(puzzle(2).isOpened());
  EXPECT_TRUE(puzzle(4).isOpened());
  EXPECT_EQ(puzzle(4).getStars(), 0);
  EXPECT_TRUE(puzzle(5).isSolved()) << "not picked";
  // Day 5 is missing because it is still solved, while 2 and 4 are back among the open ones.
  EXPECT_EQ(listedDays(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(List, UnpickingHidesTheTick) {
  solve(3, 2);
  LevelSelectLayer* layer = openList();
  tap(layer->getTabs()->getTab(LevelSelectLayer::kSolvedTab));
  tap(rowPart(0, "check"));
  // Lets the first pick finish showing its tick, so the second tap has something to hide.
  run(0.3f);
  tap(rowPart(0, "check"));
  EXPECT_FALSE(puzzle(3).isSelected());
  EXPECT_FALSE(rowPart(0, "tick")->isVisible());
}

TEST_F(List, ThreeStarPuzzleOpensFromItsArrowOnly) {
  // Solved in the order 4, 2 but listed by day, so row 0 is day 2 and row 1 is day 4.
  solve(4, 3);
  solve(2, 2);
  LevelSelectLayer* layer = openList();
  tap(layer->getTabs()->getTab(LevelSelectLayer::kSolvedTab));
  ASSERT_EQ(listedDays(), (std::vector<int>{2, 4}));
  tap(rowPart(1, "row"));
  EXPECT_TRUE(openedDays.empty()) << "a row touch does not open a three-star puzzle";
  tap(rowPart(1, "arrow"));
  EXPECT_EQ(openedDays, (std::vector<int>{4}));

  // Opening day 4 ends the first half. The second starts from a cleared director and an empty
  // record, so only the two-star puzzle can appear in it.
  scene::Director::getInstance()->reset();
  openedDays.clear();
  layer = openList();
  tap(layer->getTabs()->getTab(LevelSelectLayer::kSolvedTab));
  tap(rowPart(0, "row"));
  EXPECT_EQ(openedDays, (std::vector<int>{2})) << "two stars open from the row";
}

TEST_F(List, CatchUpRunsWhenATabTakesItsList) {
  manager().setFirstStartTime();
  // Two full days and 10 seconds, just past the second day boundary, which adds days 6 and 7 to
  // the five open from the start.
  clock.advance(2 * 24 * 3600 + 10);
  // Opening the list is the trigger: nothing else in this test asks for the catch-up, so the
  // returned layer is not needed.
  openList();
  EXPECT_TRUE(puzzle(6).isOpened());
  EXPECT_TRUE(puzzle(7).isOpened());
  EXPECT_EQ(listedDays(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(List, BackButtonAndKeyReturnToTheMenu) {
  LevelSelectLayer* layer = openList();
  tap(layer->getBackButton());
  run(0.5f);
  EXPECT_NE(running<MenuScene>(), nullptr);
  // The first half ended in the menu, so the list is put back before the key is tried.
  scene::Director::getInstance()->replaceScene(LevelSelectScene::create());
  run(0.5f);
  back();
  run(0.5f);
  EXPECT_NE(running<MenuScene>(), nullptr);
}

}  // namespace
}  // namespace tarnwick
