// GameScene.cpp: builds the play scene for a day and brings the board layer in after the fade.
#include "play/GameScene.h"

#include "platform/SettingsKeys.h"
#include "play/BoardChessLayer.h"
#include "puzzle/Puzzle.h"
#include "scene/TextureCache.h"
#include "state/ResourceManager.h"
#include "widgets/BackgroundLayer.h"

namespace tarnwick {

// Builds the play scene for one day and holds its board layer back until the fade-in ends.
// initWithDay puts the day's puzzle in the stored mode, then hands it to the layer, which a RefPtr
// keeps. onEnter may show the rules on that waiting layer, and onEnterTransitionDidFinish makes it
// a child.
GameScene* GameScene::createWithDay(int day) {
  return scene::createAutoreleasedWith<GameScene>(&GameScene::initWithDay, day);
}

bool GameScene::initWithDay(int day) {
  if (!Scene::init()) return false;
  BackgroundLayer* background = BackgroundLayer::create();
  Puzzle* puzzle = ResourceManager::getInstance()->getPuzzle(day);
  if (!puzzle) return false;
  const std::string mode = keys::ModeForPlay.get();
  // Set before the layer is made from the same puzzle; a mode that is neither of the two leaves
  // the puzzle as it was.
  if (mode == keys::kModeArcade) {
    puzzle->setArcadeMode();
    puzzle->setInProgress();
  } else if (mode == keys::kModePuzzle) {
    puzzle->setPuzzleMode();
  }
  layer = BoardChessLayer::createWithPuzzle(puzzle);
  if (!layer) return false;
  if (background) addChild(background, 0);
  setTag(kTag);
  return true;
}

void GameScene::onEnter() {
  scene::TextureCache::getInstance()->removeUnusedTextures();
  Scene::onEnter();
  if (keys::ShowRulez.get()) {
    layer->showBasicRulez();
    keys::ShowRulez.set(false);
  }
}

void GameScene::onDesignSizeChanged(const scene::Size& previousWinSize) {
  Scene::onDesignSizeChanged(previousWinSize);
  if (!layerAdded && layer) layer->onDesignSizeChanged(previousWinSize);
}

void GameScene::onEnterTransitionDidFinish() {
  Scene::onEnterTransitionDidFinish();
  // The flag keeps a second call from adding the same child again.
  if (layerAdded) return;
  layerAdded = true;
  addChild(layer.get(), 1);
}

}  // namespace tarnwick
