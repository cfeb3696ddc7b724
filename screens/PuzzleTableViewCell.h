// PuzzleTableViewCell.h: one row of the puzzle grid: four tiles with number, lock, stars, marks
// and the clock face of the next puzzle to open.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "scene/Menu.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "scene/TableView.h"
#include "screens/TileLook.h"

namespace tarnwick {

class NewLevelSelectLayer;
class Puzzle;

// Everything a drawn tile shows: two tiles with equal keys look the same.
struct TileKey {
  const Puzzle* puzzle = nullptr;
  std::string image;
  int wedges = 0;  // of the clock face
  TileLook look;   // unlocked tiles only
  int score = 0;   // shown under the stars, 0: none
  bool operator==(const TileKey& other) const = default;
};

// Positions 0..3 left to right; each has a touch area (a translucent black square in a menu of
// its own, item tag = position + 1) and, for a puzzle, the tile picture drawn over it. Whenever
// the row is (re)used each position's tile is checked against its puzzle: one that no longer
// shows the puzzle as it is goes (to the layer, which keeps a few for when their day scrolls
// back into view) and the right one is taken from the layer or drawn, so a reused cell never
// keeps a tile of the row it showed before, and an unchanged tile is not drawn again. The
// puzzles are not owned (the ResourceManager owns them for the whole run). Game thread only.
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
  // Shows the tile of `puzzle` at `position` in place of `picture` (kept when it already shows
  // the puzzle as it is, else removed); an empty puzzle leaves the position blank.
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
  // What the tile of `puzzle` shows now (without the clock face when noClock).
  static TileKey keyFor(Puzzle* puzzle, bool noClock);

 public:
  PuzzleTableViewCell() = default;

 private:
  void drawTileContent(scene::Sprite* tile, Puzzle* puzzle, int wedges);

  NewLevelSelectLayer* layer = nullptr;  // not owned
  TapCallback tapped;
  Puzzles puzzles{};
  std::array<scene::Sprite*, 4> tiles{};    // children
  std::array<TileKey, 4> keys{};            // what each of them shows
  std::array<scene::MenuItem*, 4> areas{};  // in menus that are children
  std::array<scene::Vec2, 4> origins{};
  float tileWidth = 0.0f;
  float tileHeight = 0.0f;
  float tileScale = 1.0f;
};

}  // namespace tarnwick
