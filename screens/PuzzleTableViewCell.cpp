// PuzzleTableViewCell.cpp: drawing the four tiles of a grid row and routing their taps.
#include "screens/PuzzleTableViewCell.h"

#include <algorithm>
#include <string>

#include "puzzle/Puzzle.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/WedgeSprite.h"
#include "screens/NewLevelSelectLayer.h"
#include "screens/TileLook.h"
#include "state/ResourceManager.h"
#include "widgets/UiKit.h"

namespace tarnwick {
namespace {

constexpr const char* kWedgeName = "wedge";
// The clock face's centre and diameter as shares of the tile's height: the body below the
// number band (which takes the top quarter) holds the whole face.
constexpr float kClockCentre = 0.38f;
constexpr float kClockDiameter = 0.66f;

}  // namespace

PuzzleTableViewCell* PuzzleTableViewCell::create() {
  return scene::createAutoreleased<PuzzleTableViewCell>();
}

void PuzzleTableViewCell::createView(NewLevelSelectLayer* owner, float rowWidth, float width,
                                     float /*tileWidth2*/, float height, float margin) {
  layer = owner;
  tileWidth = width;
  tileHeight = height;
  setContentSize({rowWidth, height + margin});
  if (scene::Sprite* probe = scene::Sprite::create("icon_level.png")) {
    tileScale = width / probe->getContentSize().width;
  }
  // The four tiles and the three gaps between them, centred in the row.
  const float left = (rowWidth - 4.0f * width - 3.0f * margin) / 2.0f;
  for (int k = 0; k < 4; ++k) {
    const auto index = static_cast<std::size_t>(k);
    origins[index] = {left + static_cast<float>(k) * (width + margin), 0.0f};
    scene::LayerColor* square = scene::LayerColor::create({0, 0, 0, 60}, width, height);
    scene::MenuItemSprite* area = scene::MenuItemSprite::create(
        square, nullptr, nullptr, [this](scene::Ref* item) { puzzleTappedCallback(item); });
    if (area == nullptr) continue;
    area->setTag(k + 1);
    area->setAnchorPoint({0, 0});
    area->setPosition(0, 0);
    scene::Menu* menu = scene::Menu::create(area);
    menu->setPosition(origins[index]);
    addChild(menu, 0);
    areas[index] = area;
  }
}

void PuzzleTableViewCell::createButtonsForPuzzles(const Puzzles& shown, TapCallback callback) {
  tapped = std::move(callback);
  puzzles = shown;
  for (int k = 0; k < 4; ++k) {
    createViewForPuzzle(tiles[static_cast<std::size_t>(k)], puzzles[static_cast<std::size_t>(k)], k,
                        true);
  }
}

void PuzzleTableViewCell::updateWithPuzzles(const Puzzles& shown, bool showClock) {
  puzzles = shown;
  for (int k = 0; k < 4; ++k) {
    createViewForPuzzle(tiles[static_cast<std::size_t>(k)], puzzles[static_cast<std::size_t>(k)], k,
                        !showClock);
  }
}

namespace {

const char* tileImage(const Puzzle& puzzle) {
  return puzzle.isSolved()   ? "icon_level_solved.png"
         : puzzle.isLocked() ? "icon_level_locked.png"
                             : "icon_level.png";
}

// The clock's wedges on the tile of `puzzle`: the hours since the day began, on the next puzzle
// to open only.
int clockWedges(const Puzzle& puzzle) {
  ResourceManager* manager = ResourceManager::getInstance();
  const std::vector<Puzzle*> locked = manager->getPuzzlesLocked();
  if (locked.empty() || locked.front() != &puzzle) return 0;
  const int hoursLeft = manager->getHoursToPuzzleUnlock();
  if (hoursLeft == -1) return 0;
  return std::clamp(PuzzleTableViewCell::kWedgesPerDay - hoursLeft, 0,
                    PuzzleTableViewCell::kWedgesPerDay);
}

}  // namespace

TileKey PuzzleTableViewCell::keyFor(Puzzle* puzzle, bool noClock) {
  TileKey key;
  if (puzzle == nullptr) return key;
  key.puzzle = puzzle;
  key.image = tileImage(*puzzle);
  if (puzzle->isLocked()) {
    if (!noClock) key.wedges = clockWedges(*puzzle);
    return key;
  }
  key.look = TileLook::of(*puzzle);
  if (puzzle->isArcade() && puzzle->isSolved()) key.score = std::max(0, puzzle->getScore());
  return key;
}

void PuzzleTableViewCell::createViewForPuzzle(scene::Sprite*& picture, Puzzle* puzzle, int position,
                                              bool noClock) {
  if (position < 0 || position > 3) return;
  const auto index = static_cast<std::size_t>(position);
  // The touch area is named after the day it shows ("day17"), for scripts.
  if (scene::MenuItem* area = areas[index]) {
    area->setName(puzzle != nullptr ? "day" + puzzle->getDayStr() : "");
  }
  const TileKey key = keyFor(puzzle, noClock);
  if (picture != nullptr && keys[index] == key) return;
  if (picture != nullptr) {
    if (layer != nullptr) layer->keepTile(keys[index], picture);
    picture->removeFromParent();
    picture = nullptr;
  }
  keys[index] = TileKey{};
  if (puzzle == nullptr) return;
  scene::RefPtr<scene::Sprite> tile = layer != nullptr ? layer->takeTile(key) : nullptr;
  if (!tile) {
    tile = scene::Sprite::create(key.image);
    if (!tile) return;
    tile->setAnchorPoint({0, 0});
    drawTileContent(tile.get(), puzzle, key.wedges);
    tile->setScale(tileScale);
  }
  picture = tile.get();
  keys[index] = key;
  tile->setPosition(origins[index]);
  addChild(tile.get(), 1);
}

void PuzzleTableViewCell::drawTileContent(scene::Sprite* tile, Puzzle* puzzle, int wedges) {
  // Tile coordinates: the picture's own size, before the tile scale.
  const float w = tile->getContentSize().width;
  const float h = tile->getContentSize().height;
  // Light text on the dark locked tile, dark text on the light open and solved ones.
  const scene::Color3B numberColour = puzzle->isLocked() ? ui::lightColour() : ui::darkColour();
  if (scene::Label* number = ui::makeLabel(ui::tr("STRING_PUZZLE_NR") + puzzle->getDayStr(),
                                           ui::kRegularFont, 0.15f * h, numberColour)) {
    number->setPosition(w / 2, 0.87f * h);
    number->setName("number");
    tile->addChild(number, 10);
  }

  if (puzzle->isLocked()) {
    // Each hour is a wedge of the open tile's picture, as the wedge mask turned by the hour
    // cuts it out: from twelve o'clock clockwise, reaching the mask's edge. A wedge reaches a
    // degree into the next one, so no pixel between two stays uncovered.
    for (int k = 0; k < wedges; ++k) {
      scene::WedgeSprite* wedge = scene::WedgeSprite::create("icon_level.png");
      if (wedge == nullptr) break;
      const float overlap = k + 1 < wedges ? 1.0f : 0.0f;
      wedge->setWedge(kWedgeDegrees * static_cast<float>(k), kWedgeDegrees + overlap,
                      wedge->getContentSize().height / 2);
      // The clock fills the tile's body under the number band, never the band itself.
      wedge->setScale(kClockDiameter * h / wedge->getContentSize().height);
      wedge->setPosition(w / 2, kClockCentre * h);
      wedge->setName(kWedgeName);
      tile->addChild(wedge, 5);
    }
    if (scene::Sprite* lock = scene::Sprite::create("icon_lock.png")) {
      lock->setPosition(w / 2, h / 2);
      lock->setName("lock");
      tile->addChild(lock, 10);
    }
    return;
  }

  const TileLook look = TileLook::of(*puzzle);
  for (int k = 0; k < 3; ++k) {
    scene::Sprite* star = scene::Sprite::create(
        look.stars[static_cast<std::size_t>(k)] ? "star_mini_full.png" : "star_mini_empty.png");
    if (star == nullptr) continue;
    star->setPosition(w / 2 + 35.0f * static_cast<float>(k - 1), h / 2);
    star->setName("star" + std::to_string(k + 1));
    tile->addChild(star, 10);
  }
  if (look.marksDrawn) {
    const bool full[2] = {look.firstMark, look.secondMark};
    for (int k = 0; k < 2; ++k) {
      scene::Sprite* mark =
          scene::Sprite::create(full[k] ? "icon_move_full.png" : "icon_move_empty.png");
      if (mark == nullptr) continue;
      mark->setPosition(w / 2 + (k == 0 ? -15.0f : 15.0f), h / 2 - 45.0f);
      mark->setName("mark" + std::to_string(k + 1));
      tile->addChild(mark, 10);
    }
  }
  if (puzzle->isArcade() && puzzle->isSolved()) {
    const int score = puzzle->getScore();
    if (score > 0) {
      if (scene::Label* label =
              ui::makeLabel(std::to_string(score), ui::kRegularFont, 0.15f * h, numberColour)) {
        label->setPosition(w / 2, 0.15f * h);
        label->setName("score");
        tile->addChild(label, 10);
      }
    }
  }
}

void PuzzleTableViewCell::puzzleTappedCallback(scene::Ref* item) {
  if (!ResourceManager::getInstance()->isGridViewButtonsEnabled()) return;
  if (layer != nullptr && (layer->justDidScroll() || !layer->touchStartedInTable())) return;
  auto* node = dynamic_cast<scene::Node*>(item);
  const int tag = node != nullptr ? node->getTag() : 0;
  if (tag < 1 || tag > 4) return;
  Puzzle* puzzle = puzzles[static_cast<std::size_t>(tag - 1)];
  if (puzzle == nullptr || !tapped) return;
  tapped(puzzle);
}

int PuzzleTableViewCell::getWedgeCount(int position) const {
  const scene::Sprite* tile = getTile(position);
  if (tile == nullptr) return 0;
  return static_cast<int>(
      std::count_if(tile->getChildren().begin(), tile->getChildren().end(),
                    [](const scene::Node* child) { return child->getName() == kWedgeName; }));
}

}  // namespace tarnwick
