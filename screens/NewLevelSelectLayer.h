// NewLevelSelectLayer.h: the puzzle grid: a table of tiles four to a row, its header and the
// unlock, reset and not-enough-coins pop-ups.
#pragma once

#include <deque>
#include <vector>

#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"
#include "screens/PuzzleTableViewCell.h"

namespace tarnwick {

class Puzzle;

// Every day's puzzle as a tile: W = the visible width, tile side S = (W - 10) / 4 - 10, margin
// M = 10, but never so large that fewer than kRowsShownAtLeast rows fit the table's height (a
// landscape screen), the row then centred; row r shows days 4r + 1 .. 4r + 4. A tap on a locked
// tile offers an early unlock (10 coins) or, with no coins, the way to the wallet; a tap on a
// three-star puzzle, or on one played in the other mode, offers a reset; any other tap opens the
// puzzle. The player stays on the grid after an unlock.
//
// While the unlock or reset pop-up is shown the table ignores touches and the grid buttons
// are off (ResourceManager::setGridViewButtonsEnabled); every confirm or cancel turns both
// back on. A finger that lifts within 0.3 s of the last scroll step taps nothing.
//
// The clock face of the next locked tile is drawn once the enter transition has finished; the
// table is taken off the layer when the exit transition starts. Game thread only.
class NewLevelSelectLayer : public scene::Layer,
                            public scene::TableViewDataSource,
                            public scene::TableViewDelegate {
 public:
  static constexpr float kMargin = 10.0f;
  static constexpr float kRowsShownAtLeast = 2.6f;
  static constexpr float kScrollGuardSeconds = 0.3f;
  static constexpr float kDelaySeconds = 0.8f;
  static constexpr int kPopupZ = 10;
  // The names of the two questions a tile asks (the pop-up's own name).
  static constexpr const char* kUnlockPopupName = "unlockPopup";
  static constexpr const char* kResetPopupName = "resetPopup";

  static NewLevelSelectLayer* create();
  bool init() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void keyBackClicked() override;

  // The decision on a tapped tile.
  void puzzleTappedCallback(Puzzle* puzzle);
  void createUnlockPopup(Puzzle* puzzle);
  void createResetPopup(Puzzle* puzzle);
  void notEnoughCoins();
  void popUnlockBtnCallback(scene::Ref* sender);
  void popResetBtnCallback(scene::Ref* sender);
  void cancelBtnCallback(scene::Ref* sender);
  void buyBtnCallback(scene::Ref* sender);
  void menuBtnCallback(scene::Ref* sender);
  // Calendar catch-up; returns how many puzzles it opened.
  int unlockPuzzlesForElapsedDays();

  bool justDidScroll() const { return justScrolled; }
  void cancelScroll() { justScrolled = false; }
  // False when the finger went down outside the table's view (on a tile's clipped part).
  bool touchStartedInTable() const { return touchInTable; }
  // Watches where every touch begins (asked before anything else, claims nothing).
  bool onTouchBegan(scene::Touch* touch) override;

  void fillCells();
  void createTable(float headerHeight, float bottomHeight);
  void createInfoLayer();

  // The table's data source and delegate.
  std::ptrdiff_t numberOfCellsInTableView(scene::TableView* view) override;
  scene::Size cellSizeForTable(scene::TableView* view) override;
  scene::TableViewCell* tableCellAtIndex(scene::TableView* view, std::ptrdiff_t idx) override;
  void scrollViewDidScroll(scene::ScrollView* view) override;

  // Asked before the scroll view (scene::ScrollView::kScrollPriority).
  static constexpr int kWatchPriority = -300;

  // For tests and scripts.
  scene::TableView* getTable() const { return table; }
  scene::Sprite* getUnlockOrResetPopup() const { return unlockPopup; }
  scene::Sprite* getNotEnoughCoinsPopup() const { return notEnoughPopup; }
  scene::MenuItem* getBackButton() const { return backButton; }
  bool isEntered() const { return entered; }
  float getTileSide() const { return tileSide; }
  // The cell showing the row of `day`, or null when that row is not in view.
  PuzzleTableViewCell* cellForDay(int day) const;

  // Tiles a reused row let go, kept for when their day scrolls back into view showing the
  // same (the last kKeptTiles of them): taken, a tile is no longer kept.
  static constexpr std::size_t kKeptTiles = 32;
  void keepTile(const TileKey& key, scene::Sprite* tile);
  scene::RefPtr<scene::Sprite> takeTile(const TileKey& key);
  std::size_t keptTileCount() const { return keptTiles.size(); }

 public:
  NewLevelSelectLayer() = default;

 protected:
  ~NewLevelSelectLayer() override;

 private:
  scene::Sprite* newPopup(Puzzle* puzzle, const std::string& messageKey, bool coinsCaption,
                          const std::string& confirmKey, const scene::MenuItem::Callback& confirm);
  void closePopups();
  void setGridEnabled(bool enabled);
  void delayTick(float dt);
  // Reloads the table where it stands (a reload alone would jump back to the top); the offset
  // changes of a reload are not scroll events.
  void reloadTable(bool keepOffset);
  void openPuzzle(Puzzle* puzzle);

  std::string skin;
  std::vector<Puzzle*> puzzles;
  scene::TableView* table = nullptr;  // child while the screen is on the stage
  scene::MenuItem* backButton = nullptr;
  scene::Label* header = nullptr;
  scene::Sprite* unlockPopup = nullptr;  // unlock or reset
  scene::Sprite* notEnoughPopup = nullptr;
  float rowWidth = 0.0f;
  float tileSide = 0.0f;
  bool justScrolled = false;
  bool touchInTable = false;
  bool reloading = false;
  bool entered = false;
  double delayClock = 0.0;
  struct KeptTile {
    TileKey key;
    scene::RefPtr<scene::Sprite> tile;
  };
  std::deque<KeptTile> keptTiles;  // oldest first
};

}  // namespace tarnwick
