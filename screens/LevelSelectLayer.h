// LevelSelectLayer.h: the puzzle list by state: open, locked and solved puzzles on three tabs,
// with the early unlock and the reset of picked solved puzzles.
#pragma once

#include <string>
#include <vector>

#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"
#include "screens/TabBar.h"

namespace tarnwick {

class Puzzle;

// The screen behind the unlock button of the unavailable-next-puzzle pop-ups: arriving from
// the main menu or a game ("MainMenu" or "Game" as the scene before) it opens on the locked
// tab, otherwise on the open tab. Each tab takes its list (after the calendar catch-up) once
// per tab change; rows and their buttons carry the row index, and an index outside the list
// does nothing. A touch on a row plays an open or solved puzzle of at most two stars; the
// arrow plays it whatever its stars; locked rows offer the unlock for 10 coins. On the solved
// tab puzzles can be picked and reset together. Game thread only.
class LevelSelectLayer : public scene::Layer, public scene::TableViewDataSource {
 public:
  enum Tab { kOpenTab = 0, kLockedTab = 1, kSolvedTab = 2 };
  static constexpr float kDelaySeconds = 0.8f;

  static LevelSelectLayer* create();
  bool init() override;
  void keyBackClicked() override;

  void leftRadioBtnCallback(scene::Ref* sender);
  void centerRadioBtnCallback(scene::Ref* sender);
  void rightRadioBtnCallback(scene::Ref* sender);

  void rowTouched(int row);
  void unlockBtnCallback(scene::Ref* sender);
  void arrowBtnCallback(scene::Ref* sender);
  void checkBtnCallback(scene::Ref* sender);
  void editBtnCallback(scene::Ref* sender);

  void createUnlockPopup(int row);
  void popUnlockBtnCallback(scene::Ref* sender);
  void notEnoughCoins();
  void cancelBtnCallback(scene::Ref* sender);
  void buyBtnCallback(scene::Ref* sender);
  void menuBtnCallback(scene::Ref* sender);

  // The open tab's caption: "STRING_NEW_PUZZLE_FOR" and the countdown, or nothing after it
  // when no puzzle is locked or the calendar has no origin.
  std::string calculateTimeToUnlock();
  int unlockPuzzlesForElapsedDays();

  // The table's data source: the tab's list (taken with the catch-up once per tab change).
  std::ptrdiff_t numberOfCellsInTableView(scene::TableView* view) override;
  scene::Size cellSizeForTable(scene::TableView* view) override;
  scene::TableViewCell* tableCellAtIndex(scene::TableView* view, std::ptrdiff_t idx) override;

  // For tests.
  int getTab() const { return tab; }
  const std::vector<Puzzle*>& getList() const { return list; }
  scene::TableView* getTable() const { return table; }
  TabBar* getTabs() const { return tabs; }
  scene::MenuItem* getResetButton() const { return resetButton; }
  scene::MenuItem* getBackButton() const { return backButton; }
  scene::Label* getContentCaption() const { return contentCaption; }
  scene::Sprite* getUnlockPopup() const { return unlockPopup; }
  scene::Sprite* getNotEnoughCoinsPopup() const { return notEnoughPopup; }

 public:
  LevelSelectLayer() = default;

 protected:
  ~LevelSelectLayer() override;

 private:
  void showTab(int index);
  Puzzle* puzzleAt(int row) const;
  void prepareReplay(Puzzle* puzzle);
  void openPuzzle(Puzzle* puzzle);
  bool popupShown() const { return unlockPopup != nullptr || notEnoughPopup != nullptr; }
  scene::Sprite* newSmallPopup(scene::Menu*& buttons);
  void closePopups();
  void delayTick(float dt);
  void fillRow(scene::Node* cell, int row);

  std::string skin;
  int tab = kOpenTab;
  std::vector<Puzzle*> list;
  bool listLoaded = false;
  TabBar* tabs = nullptr;
  scene::Label* contentCaption = nullptr;
  scene::MenuItem* resetButton = nullptr;
  scene::MenuItem* backButton = nullptr;
  scene::TableView* table = nullptr;
  scene::Sprite* unlockPopup = nullptr;
  scene::Sprite* notEnoughPopup = nullptr;
  scene::Rect tableArea;
  float rowsHeight = 0.0f;
  double delayClock = 0.0;
};

}  // namespace tarnwick
