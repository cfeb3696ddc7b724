// NewLevelSelectScene.cpp: the grid screen's one layer.
#include "screens/NewLevelSelectScene.h"
#include "screens/Relayout.h"
#include "state/ResourceManager.h"

namespace tarnwick {

// Hosts the grid layer and, when the design size changes, swaps it for a new one that takes over
// the scroll place and any open pop-up.
NewLevelSelectScene* NewLevelSelectScene::create() {
  return scene::createAutoreleased<NewLevelSelectScene>();
}

bool NewLevelSelectScene::init() {
  if (!Scene::init()) return false;
  layer = NewLevelSelectLayer::create();
  if (layer == nullptr) return false;
  addChild(layer, 0);
  return true;
}

void NewLevelSelectScene::onDesignSizeChanged(const scene::Size& previousWinSize) {
  if (layer != nullptr) {
    const ui::ScrollPlace place = ui::scrollPlaceOf(layer->getTable());
    // Day 0 means no question to restore. With the reset pop-up of day 17 open, the confirm
    // button's tag gives 17 and the frame's name sets reset.
    int day = 0;
    bool reset = false;
    if (scene::Sprite* popup = layer->getUnlockOrResetPopup()) {
      if (const scene::Node* confirm = ui::findNamed(popup, "confirm")) day = confirm->getTag();
      reset = popup->getName() == NewLevelSelectLayer::kResetPopupName;
    }
    const bool noCoins = layer->getNotEnoughCoinsPopup() != nullptr;
    // If the new layer cannot be built, the old one stays. Pop-ups are recreated only after
    // create, because its init enables the grid buttons that a question must turn off.
    if (NewLevelSelectLayer* fresh = NewLevelSelectLayer::create()) {
      ui::restoreScrollPlace(fresh->getTable(), place);
      if (Puzzle* puzzle = day > 0 ? ResourceManager::getInstance()->getPuzzle(day) : nullptr) {
        if (reset) {
          fresh->createResetPopup(puzzle);
        } else {
          fresh->createUnlockPopup(puzzle);
        }
      }
      if (noCoins) fresh->notEnoughCoins();
      ui::swapLayer(layer, fresh);
      layer = fresh;
    }
  }
  Scene::onDesignSizeChanged(previousWinSize);
}

}  // namespace tarnwick
