// GridTest.cpp: the puzzle grid: rows and tiles, the tap decision with the unlock, reset and
// not-enough-coins pop-ups, the clock wedges, the catch-up, the scroll guard and leaving.
#include <ctime>

#include "puzzle/MovePair.h"
#include "scene/Label.h"
#include "screens/MenuScene.h"
#include "screens/NewLevelSelectScene.h"
#include "screens/TileLook.h"
#include "tests/screens/ScreensHarness.h"

namespace tarnwick {
namespace {

constexpr std::time_t kHour = 3600;
constexpr std::time_t kOneDay = 24 * kHour;

class Grid : public testing::ScreensHarness {
 public:
  // The grid as the player sees it: entered, clock faces drawn, the scroll guard run out.
  NewLevelSelectLayer* openGrid() {
    NewLevelSelectScene* screen = start(NewLevelSelectScene::create());
    // 0.4 s outlasts the 0.3 s after a scroll in which the grid ignores taps, so a test can tap as
    // soon as this returns.
    run(0.4f);
    return screen != nullptr ? screen->getLayer() : nullptr;
  }
  NewLevelSelectLayer* grid() {
    // Looked up again at each call, since a layer pointer kept across a change of scene could
    // dangle. The result is null while another screen is running.
    NewLevelSelectScene* screen = running<NewLevelSelectScene>();
    return screen != nullptr ? screen->getLayer() : nullptr;
  }
  void tapDay(int day) {
    PuzzleTableViewCell* cell = grid()->cellForDay(day);
    // A failed ASSERT leaves only tapDay, not the test that called it. Day 6 is column (6 - 1) % 4
    // = 1, the second tile of its row.
    ASSERT_NE(cell, nullptr) << "day " << day << " is not in view";
    tap(cell->getTouchArea((day - 1) % 4));
  }
  // A pop-up button by name ("confirm", "cancel").
  const scene::Node* popupButton(const scene::Node* popup, const char* name) {
    const scene::Node* found = findByName(popup, name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Writes the result straight into the record. The arcade flag is the mode the puzzle was solved
  // in, separate from the mode now chosen in keys::ModeForPlay; the tap decision compares the two.
  void solve(int day, int stars, bool arcade) {
    if (arcade) {
      puzzle(day).setArcadeMode();
    } else {
      puzzle(day).setPuzzleMode();
    }
    puzzle(day).setSolved();
    puzzle(day).setStars(stars);
  }
};

TEST_F(Grid, TwoHundredEntriesMakeFiftyRowsOfFour) {
  NewLevelSelectLayer* layer = openGrid();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->numberOfCellsInTableView(layer->getTable()), 50);
  // (768 - 10) / 4 - 10 = 179.5: one gap of 10 is taken off the width first, then one from each
  // quarter. The four tiles so start at x 10, 199.5, 389 and 578.5.
  const float side = (768.0f - 10.0f) * 0.25f - 10.0f;
  EXPECT_FLOAT_EQ(layer->getTileSide(), side);

  scene::TableView* table = layer->getTable();
  // The maximum offset brings the end of the list into view. Row 49 is the last and holds days 49
  // * 4 + 1 = 197 to 200.
  table->setContentOffset(table->getMaxContainerOffset());
  run(0.1f);
  auto* last = dynamic_cast<PuzzleTableViewCell*>(table->cellAtIndex(49));
  ASSERT_NE(last, nullptr);
  for (int k = 0; k < 4; ++k) {
    ASSERT_NE(last->getPuzzle(k), nullptr);
    EXPECT_EQ(last->getPuzzle(k)->getDay(), 197 + k);
    ASSERT_NE(last->getTile(k), nullptr);
    EXPECT_FLOAT_EQ(last->getTile(k)->getPositionX(), 10.0f + static_cast<float>(k) * (side + 10));
  }
}

TEST_F(Grid, ReusedCellsShowOnlyTheirOwnTiles) {
  NewLevelSelectLayer* layer = openGrid();
  scene::TableView* table = layer->getTable();
  const std::size_t cellsInView = table->getVisibleCellCount();
  table->setContentOffset({0, table->getMinContainerOffset().y + 20 * layer->getTileSide()});
  run(0.1f);
  // One extra cell is allowed because the new position can cut a row at the top and another at the
  // bottom.
  EXPECT_LE(table->getVisibleCellCount(), cellsInView + 1) << "cells are reused, not piled up";
  for (std::ptrdiff_t row = 0; row < 50; ++row) {
    auto* cell = dynamic_cast<PuzzleTableViewCell*>(table->cellAtIndex(row));
    if (cell == nullptr) continue;
    int tiles = 0;
    for (const scene::Node* child : cell->getChildren()) {
      // Tiles are the cell's sprite children, so one left over from the row the cell showed before
      // would turn up as a fifth.
      if (dynamic_cast<const scene::Sprite*>(child) != nullptr) ++tiles;
    }
    EXPECT_EQ(tiles, 4) << "row " << row;
    for (int k = 0; k < 4; ++k) {
      const auto* number =
          dynamic_cast<const scene::Label*>(findByName(cell->getTile(k), "number"));
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(number->getString(),
                LanguageManager::Translate("STRING_PUZZLE_NR") + std::to_string(row * 4 + k + 1));
    }
  }
}

// Tiles of rows scrolled out of view are kept for when they come back; a day whose record or
// clock changed meanwhile must come back drawn as it is now, the others as they were.
TEST_F(Grid, RowsScrolledBackShowTheirPuzzlesAsTheyAreNow) {
  // The calendar starts here, and five hours later day 6, the first locked one, shows five wedges.
  manager().setFirstStartTime();
  clock.advance(5 * kHour);
  NewLevelSelectLayer* layer = openGrid();
  scene::TableView* table = layer->getTable();
  const float top = table->getContentOffset().y;
  ASSERT_EQ(layer->cellForDay(6)->getWedgeCount(1), 5);
  table->setContentOffset({0, top + 20 * layer->getTileSide()});
  run(0.1f);
  ASSERT_EQ(layer->cellForDay(1), nullptr) << "the first rows went out of view";
  EXPECT_GT(layer->keptTileCount(), 0u);

  // These changes happen while the rows are out of view and only their kept tiles exist. A kept
  // tile put back unchecked would show the old picture, marks or wedges.
  puzzle(1).setPuzzleMode();  // the same picture, now with its move marks
  puzzle(1).setInProgress();
  puzzle(1).setBoardWhiteCount(1);
  solve(2, 3, false);
  puzzle(6).setOpened();     // day 7 is the next to open now
  // 5 + 2 = 7 hours have passed, so day 7 now shows seven wedges, and day 6, which is open, loses
  // its five.
  clock.advance(2 * kHour);  // and the clock moved on
  table->setContentOffset({0, top});
  run(0.1f);

  auto tileOf = [&](int day) {
    PuzzleTableViewCell* cell = layer->cellForDay(day);
    return cell != nullptr ? cell->getTile((day - 1) % 4) : nullptr;
  };
  for (int day = 1; day <= 8; ++day) {
    SCOPED_TRACE(day);
    const scene::Sprite* tile = tileOf(day);
    ASSERT_NE(tile, nullptr);
    const auto* number = dynamic_cast<const scene::Label*>(findByName(tile, "number"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(),
              LanguageManager::Translate("STRING_PUZZLE_NR") + std::to_string(day));
    // Day 2 is solved, days 7 and 8 are locked and the others are open. Only the end of the
    // texture key is compared, because a path comes before it.
    const std::string image = day == 2   ? "/icon_level_solved.png"
                              : day >= 7 ? "/icon_level_locked.png"
                                         : "/icon_level.png";
    EXPECT_TRUE(tile->getTexture()->getKey().ends_with(image)) << tile->getTexture()->getKey();
  }
  EXPECT_NE(findByName(tileOf(1), "mark1"), nullptr) << "day 1's marks";
  const auto* star = dynamic_cast<const scene::Sprite*>(findByName(tileOf(2), "star3"));
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(star->getTexture()->getKey().ends_with("/star_mini_full.png"));
  EXPECT_EQ(layer->cellForDay(6)->getWedgeCount(1), 0);
  EXPECT_EQ(layer->cellForDay(7)->getWedgeCount(2), 7);
  EXPECT_EQ(layer->cellForDay(8)->getWedgeCount(3), 0);
}

TEST_F(Grid, LockedTileWithZeroFiveAndTenCoins) {
  struct Case {
    int coins;
    bool notEnough;  // the not-enough-coins pop-up instead of the unlock one
    bool unlocks;    // confirming opens the puzzle
  };
  // An unlock costs 10. With 0 coins the other pop-up comes up, with 5 the unlock pop-up comes up
  // but its confirm changes nothing, and with 10 the price is paid and 0 are left.
  for (const Case& c : {Case{0, true, false}, Case{5, false, false}, Case{10, false, true}}) {
    SCOPED_TRACE(c.coins);
    // The framework sets up once for the whole test, so each case rebuilds the fixture by hand.
    // The first TearDown matches the framework's own SetUp, and its final TearDown matches the
    // last SetUp here. The coins are set afterwards, before the grid opens.
    TearDown();
    SetUp();
    keys::CoinsAtStart.set(c.coins);
    openGrid();
    tapDay(6);
    if (c.notEnough) {
      ASSERT_NE(grid()->getNotEnoughCoinsPopup(), nullptr);
      EXPECT_EQ(grid()->getUnlockOrResetPopup(), nullptr);
      EXPECT_TRUE(manager().isGridViewButtonsEnabled()) << "this pop-up leaves the grid on";
      tap(popupButton(grid()->getNotEnoughCoinsPopup(), "cancel"));
      EXPECT_EQ(grid()->getNotEnoughCoinsPopup(), nullptr);
      tapDay(6);
      tap(popupButton(grid()->getNotEnoughCoinsPopup(), "confirm"));
      run(0.4f);
      ASSERT_NE(grid(), nullptr) << "OK keeps the player on the grid";
      EXPECT_EQ(grid()->getNotEnoughCoinsPopup(), nullptr) << "and closes the pop-up";
      continue;
    }
    scene::Sprite* popup = grid()->getUnlockOrResetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(manager().isGridViewButtonsEnabled());
    const auto* balance = dynamic_cast<const scene::Label*>(findByName(popup, "balance"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->getString(), std::to_string(c.coins));
    // With the pop-up up, the grid ignores taps.
    tapDay(1);
    EXPECT_TRUE(openedDays.empty());

    tap(popupButton(popup, "confirm"));
    if (!c.unlocks) {
      EXPECT_EQ(grid()->getUnlockOrResetPopup(), popup) << "too few coins: the pop-up stays";
      EXPECT_EQ(keys::CoinsAtStart.get(), c.coins);
      EXPECT_TRUE(puzzle(6).isLocked());
      tap(popupButton(popup, "cancel"));
      EXPECT_EQ(grid()->getUnlockOrResetPopup(), nullptr);
      EXPECT_TRUE(manager().isGridViewButtonsEnabled());
      continue;
    }
    EXPECT_EQ(keys::CoinsAtStart.get(), 0);
    EXPECT_TRUE(puzzle(6).isOpened());
    EXPECT_EQ(grid()->getUnlockOrResetPopup(), nullptr);
    EXPECT_TRUE(manager().isGridViewButtonsEnabled());
    EXPECT_NE(running<NewLevelSelectScene>(), nullptr) << "the player stays on the grid";
    const std::string tile = grid()->cellForDay(6)->getTile(1)->getTexture()->getKey();
    EXPECT_TRUE(tile.ends_with("/icon_level.png")) << "redrawn open: " << tile;
    // 0.4 s is longer than the scroll guard, so the guard cannot hide the outcome of the next tap.
    // Day 7 is now the next locked one and the balance is 0, so it brings the not-enough-coins
    // pop-up.
    run(0.4f);
    tapDay(7);
    EXPECT_NE(grid()->getNotEnoughCoinsPopup(), nullptr) << "no coins left";
  }
}

TEST_F(Grid, ClockWedgesOfTheNextLockedTile) {
  manager().setFirstStartTime();
  clock.advance(22 * kHour);  // two hours before the next opening
  NewLevelSelectLayer* layer = openGrid();
  PuzzleTableViewCell* cell = layer->cellForDay(6);
  ASSERT_NE(cell, nullptr);
  // The wedges count the hours gone by, so there are 22 of them, not the 2 still to wait.
  EXPECT_EQ(cell->getWedgeCount(1), 22);
  EXPECT_EQ(layer->cellForDay(7)->getWedgeCount(2), 0) << "only the next puzzle has a clock";
  EXPECT_EQ(cell->getWedgeCount(0), 0) << "open tiles have none";

  // The face stays under the tile's number: its top below the number's lower edge.
  const scene::Sprite* tile = cell->getTile(1);
  const scene::Node* number = tile->getChildByName("number");
  ASSERT_NE(number, nullptr);
  for (const scene::Node* wedge : tile->getChildren()) {
    if (wedge->getName() != "wedge") continue;
    for (const scene::Node* face : wedge->getChildren()) {
      // Boxes are compared in world coordinates because a face and the number have different
      // parents, which makes their local positions unrelated.
      EXPECT_LE(face->getBoundingBoxInWorld().getMaxY(), number->getBoundingBoxInWorld().getMinY());
      EXPECT_GE(face->getBoundingBoxInWorld().getMinY(), tile->getBoundingBoxInWorld().getMinY());
    }
  }
}

TEST_F(Grid, NoCalendarNoWedges) {
  NewLevelSelectLayer* layer = openGrid();
  EXPECT_EQ(layer->cellForDay(6)->getWedgeCount(1), 0);
}

TEST_F(Grid, WedgesWaitForTheEnterTransition) {
  manager().setFirstStartTime();
  clock.advance(5 * kHour);
  NewLevelSelectScene* screen = NewLevelSelectScene::create();
  // The same layer is looked at before and after start: its cells exist as soon as the screen is
  // created, but the five wedges come only once it has been entered.
  EXPECT_EQ(screen->getLayer()->cellForDay(6)->getWedgeCount(1), 0) << "built without the clock";
  start(screen);
  EXPECT_EQ(screen->getLayer()->cellForDay(6)->getWedgeCount(1), 5);
}

TEST_F(Grid, ThreeStarPuzzleOffersTheResetAndReplaysIt) {
  // The chosen mode matches the record's, so the three stars alone are the reason for the pop-up.
  keys::ModeForPlay.set("Puzzle");
  solve(2, 3, false);
  openGrid();
  tapDay(2);
  scene::Sprite* popup = grid()->getUnlockOrResetPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(openedDays.empty());
  const auto* message = dynamic_cast<const scene::Label*>(findByName(popup, "message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getString(), LanguageManager::Translate("STRING_RESET_PUZZLE_MSG"));

  // Confirming both clears the record, leaving it open with no stars, and starts the puzzle at
  // once, without a second tap on the tile.
  tap(popupButton(popup, "confirm"));
  EXPECT_TRUE(puzzle(2).isOpened());
  EXPECT_EQ(puzzle(2).getStars(), 0);
  EXPECT_TRUE(manager().isGridViewButtonsEnabled());
  EXPECT_EQ(openedDays, (std::vector<int>{2}));
  EXPECT_EQ(keys::CoinsAtStart.get(), 100) << "resetting costs nothing";
}

TEST_F(Grid, TapDecisionByStarsAndMode) {
  struct Case {
    const char* name;
    const char* mode;  // stored "Mode"; nullptr leaves it missing
    int stars;
    bool arcade;         // the record's mode flag
    bool opens;          // else the reset pop-up
    bool solved = true;  // else the record only holds `stars` (0: never played)
  };
  // Below three stars a tap opens the puzzle when the record's mode is the chosen one or when
  // there is nothing to clear; otherwise it asks first. In "two stars, other mode" Puzzle is
  // chosen and the record is arcade, so the reset is offered. "Blitz" counts as arcade and that
  // record is in puzzle mode, so it asks too.
  const Case cases[] = {
      {"two stars, same mode", "Puzzle", 2, false, true},
      {"one star, arcade", "Arcade", 1, true, true},
      {"two stars, other mode", "Puzzle", 2, true, false},
      {"missing mode counts as arcade", nullptr, 2, true, true},
      {"any other text counts as arcade", "Blitz", 2, false, false},
      // Nothing to clear: the other mode's flag alone asks nothing.
      {"never played, arcade chosen", "Arcade", 0, false, true, false},
      {"never played, puzzle chosen", "Puzzle", 0, true, true, false},
      {"a star in the other mode, unsolved", "Arcade", 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Written as raw text so that a missing mode and an unknown one can be tried as well.
    if (c.mode != nullptr) store().setString("Mode", c.mode);
    if (c.solved) {
      solve(3, c.stars, c.arcade);
    } else {
      // A fresh record is in puzzle mode until told otherwise, so only the arcade flag needs
      // setting here.
      if (c.arcade) puzzle(3).setArcadeMode();
      puzzle(3).setStars(c.stars);
    }
    openGrid();
    tapDay(3);
    if (c.opens) {
      EXPECT_EQ(openedDays, (std::vector<int>{3}));
      // Opening a puzzle may have left the grid, so grid() can be null at this point.
      EXPECT_EQ(grid() == nullptr ? nullptr : grid()->getUnlockOrResetPopup(), nullptr);
    } else {
      EXPECT_TRUE(openedDays.empty());
      ASSERT_NE(grid(), nullptr);
      EXPECT_NE(grid()->getUnlockOrResetPopup(), nullptr);
    }
  }
}

TEST_F(Grid, SolvedPuzzleStartsFromItsFirstUnsolvedVariation) {
  keys::ModeForPlay.set("Puzzle");
  solve(4, 2, false);
  puzzle(4).setFirstMoveCorrect();
  // Without this check the last EXPECT_FALSE would also pass on a flag that had not been set at
  // all.
  ASSERT_TRUE(puzzle(4).isFirstMoveCorrect());
  openGrid();
  tapDay(4);
  EXPECT_EQ(openedDays, (std::vector<int>{4}));
  EXPECT_FALSE(puzzle(4).isFirstMoveCorrect()) << "setCurrentSecondMove cleared the attempt";
}

TEST_F(Grid, CatchUpAtEntryOpensOncePerDay) {
  manager().setFirstStartTime();
  // Three days and five seconds is just past the third opening, so days 6, 7 and 8 open. The saved
  // count of 3 equals the days elapsed when the grid is entered again, which leaves day 9 locked.
  clock.advance(3 * kOneDay + 5);
  openGrid();
  for (int day : {6, 7, 8}) EXPECT_TRUE(puzzle(day).isOpened()) << day;
  EXPECT_TRUE(puzzle(9).isLocked());
  EXPECT_EQ(keys::DaysElapsedSaved.get(), 3);

  scene::Director::getInstance()->replaceScene(NewLevelSelectScene::create());
  run(0.5f);
  EXPECT_TRUE(puzzle(9).isLocked()) << "entering again the same day opens none";
}

TEST_F(Grid, TileLooks) {
  // Stars and move marks, drawn from the record alone.
  struct Case {
    const char* name;
    std::function<void(Puzzle&)> prepare;
    TileLook expected;
  };
  const Case cases[] = {
      {"fresh, puzzle mode",
       [](Puzzle& p) { p.setPuzzleMode(); },
       {{false, false, false}, false, false, false}},
      {"in progress arcade, one white move",
       [](Puzzle& p) {
         p.setArcadeMode();
         p.setInProgress();
         p.setBoardWhiteCount(1);
         p.setFirstMoveCorrect();
       },
       {{true, false, false}, true, true, false}},
      {"in progress arcade, two white moves: no marks",
       [](Puzzle& p) {
         p.setArcadeMode();
         p.setInProgress();
         // A second white move takes the marks away in arcade mode, while the puzzle-mode case
         // below keeps them.
         p.setBoardWhiteCount(2);
       },
       {{false, false, false}, false, false, false}},
      {"in progress puzzle mode, two white moves",
       [](Puzzle& p) {
         p.setPuzzleMode();
         p.setInProgress();
         p.setBoardWhiteCount(2);
       },
       {{false, false, false}, true, false, true}},
      {"solved puzzle mode with three stars",
       [](Puzzle& p) {
         p.setPuzzleMode();
         p.setSolved();
         p.setStars(3);
       },
       {{true, true, true}, true, true, true}},
      {"not in progress puzzle mode with one star",
       [](Puzzle& p) {
         p.setPuzzleMode();
         // A star count on an unsolved record fills none of the three stars, but the marks are
         // still drawn.
         p.setStars(1);
       },
       {{false, false, false}, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Puzzle& record = puzzle(1);
    // One record serves all the cases, so it is cleared and opened again before each, or flags
    // from the last case would carry over.
    record.reset();
    record.setOpened();
    c.prepare(record);
    const TileLook look = TileLook::of(record);
    EXPECT_EQ(look.stars, c.expected.stars);
    EXPECT_EQ(look.marksDrawn, c.expected.marksDrawn);
    if (look.marksDrawn) {
      EXPECT_EQ(look.firstMark, c.expected.firstMark);
      EXPECT_EQ(look.secondMark, c.expected.secondMark);
    }
  }
}

TEST_F(Grid, ATapRightAfterAScrollDoesNothing) {
  NewLevelSelectLayer* layer = openGrid();
  const scene::Rect box = layer->cellForDay(1)->getTouchArea(0)->getBoundingBoxInWorld();
  const scene::Vec2 middle(box.getMidX(), box.getMidY());
  // The drag starts in the middle of an open tile and goes up 60 points, so day 1 would start if
  // the grid took a scroll for a press.
  drag(middle, {middle.x, middle.y + 60});
  EXPECT_TRUE(layer->justDidScroll());
  EXPECT_TRUE(openedDays.empty()) << "the drag itself pressed nothing";
  tapDay(1);
  EXPECT_TRUE(openedDays.empty()) << "within 0.3 s of the last scroll";
  run(0.5f);
  EXPECT_FALSE(layer->justDidScroll());
}

TEST_F(Grid, DelayFlagIsClearedAfterEightTenthsOfASecond) {
  keys::Delay.set(true);
  start(NewLevelSelectScene::create());
  // The flag must still be up after 0.6 s and gone after 1.0 s, which brackets the 0.8 s from both
  // sides.
  run(0.6f);
  EXPECT_TRUE(keys::Delay.get());
  run(0.4f);
  EXPECT_FALSE(keys::Delay.get());
}

TEST_F(Grid, BackButtonAndBackKeyReturnToTheMenu) {
  openGrid();
  tap(grid()->getBackButton());
  run(0.5f);
  EXPECT_NE(running<MenuScene>(), nullptr);

  scene::Director::getInstance()->replaceScene(NewLevelSelectScene::create());
  run(0.5f);
  // Makes sure the grid is running again before the key is sent; a menu still showing from the
  // first half would satisfy the last check by itself.
  ASSERT_NE(grid(), nullptr);
  back();
  run(0.5f);
  EXPECT_NE(running<MenuScene>(), nullptr);
}

}  // namespace
}  // namespace tarnwick
