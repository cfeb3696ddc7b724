// PuzzleTableViewCell.h: one row of the puzzle grid: four tiles with number, lock, stars, marks
// and the clock face of the next puzzle to open.
#pragma once

#include <array>
#include <functional>

#include "scene/Menu.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"

namespace tarnwick {

class NewLevelSelectLayer;
class Puzzle;

// Positions 0..3 left to right; each has a touch area (a translucent black square in a menu of
// its own, item tag = position + 1) and, for a puzzle, the tile picture drawn over it. Tile
// pictures are redrawn from the puzzles whenever the row is (re)used, so a reused cell never
// keeps a tile of the row it showed before. The puzzles are not owned (the ResourceManager
// owns them for the whole run). Game thread only.
class PuzzleTableViewCell : public scene::TableViewCell {
 public:
  using Puzzles = std::array<Puzzle*, 4>;
  using TapCallback = std::function<void(Puzzle*)>;

  // Clock wedges: 24 of 15 degrees fill the face over a day.
  static constexpr int kWedgesPerDay = 24;
  static constexpr float kWedgeDegrees = 15.0f;

  static PuzzleTableViewCell* create();

  // Builds the four touch areas: tiles `tileWidth` x `tileHeight` at x = margin + k (tile +
  // margin); the row is `rowWidth` wide and tileHeight + margin high.
  void createView(NewLevelSelectLayer* owner, float rowWidth, float tileWidth, float tileWidth2,
                  float tileHeight, float margin);
  // Stores the puzzles and the tap target and draws the tiles without the clock face.
  void createButtonsForPuzzles(const Puzzles& puzzles, TapCallback callback);
  // Stores the puzzles and redraws the tiles; the clock face only when showClock.
  void updateWithPuzzles(const Puzzles& puzzles, bool showClock);
  // Draws one tile at `position` in place of `picture` (which it removes); an empty puzzle
  // leaves the position blank.
  void createViewForPuzzle(scene::Sprite*& picture, Puzzle* puzzle, int position, bool noClock);
  // The touch areas' handler; ignores taps while the grid is disabled or just scrolled, for a
  // tag outside 1..4 and for an empty position.
  void puzzleTappedCallback(scene::Ref* item);

  Puzzle* getPuzzle(int position) const { return puzzles[static_cast<std::size_t>(position)]; }
  scene::Sprite* getTile(int position) const { return tiles[static_cast<std::size_t>(position)]; }
  scene::MenuItem* getTouchArea(int position) const {
    return areas[static_cast<std::size_t>(position)];
  }
  // Clock wedges drawn on the tile at `position`.
  int getWedgeCount(int position) const;
  float getTileScale() const { return tileScale; }

 public:
  PuzzleTableViewCell() = default;

 private:
  void drawTileContent(scene::Sprite* tile, Puzzle* puzzle, bool noClock);

  NewLevelSelectLayer* layer = nullptr;  // not owned
  TapCallback tapped;
  Puzzles puzzles{};
  std::array<scene::Sprite*, 4> tiles{};    // children
  std::array<scene::MenuItem*, 4> areas{};  // in menus that are children
  std::array<scene::Vec2, 4> origins{};
  float tileWidth = 0.0f;
  float tileHeight = 0.0f;
  float tileScale = 1.0f;
};

}  // namespace tarnwick
