// LevelSelectScene.cpp: the list screen's one layer.
#include "screens/LevelSelectScene.h"
#include "screens/Relayout.h"

namespace tarnwick {

// Hosts the one list layer and, when the window shape changes, replaces it with a fresh layer put
// back on the same tab, scroll place and pop-up.
LevelSelectScene* LevelSelectScene::create() {
  return scene::createAutoreleased<LevelSelectScene>();
}

bool LevelSelectScene::init() {
  if (!Scene::init()) return false;
  layer = LevelSelectLayer::create();
  if (layer == nullptr) return false;
  addChild(layer, 0);
  return true;
}

void LevelSelectScene::onDesignSizeChanged(const scene::Size& previousWinSize) {
  if (layer != nullptr) {
    const int tab = layer->getTab();
    const ui::ScrollPlace place = ui::scrollPlaceOf(layer->getTable());
    // Stays -1 without an unlock pop-up; otherwise the row is read back from the tag of the
    // pop-up's confirm button.
    int unlockRow = -1;
    if (scene::Sprite* popup = layer->getUnlockPopup()) {
      if (const scene::Node* confirm = ui::findNamed(popup, "confirm"))
        unlockRow = confirm->getTag();
    }
    const bool noCoins = layer->getNotEnoughCoinsPopup() != nullptr;
    if (LevelSelectLayer* fresh = LevelSelectLayer::create()) {
      // The tab goes first, because the scroll place and the pop-up's row both refer to that tab's
      // list.
      if (tab == LevelSelectLayer::kLockedTab) fresh->centerRadioBtnCallback(nullptr);
      if (tab == LevelSelectLayer::kSolvedTab) fresh->rightRadioBtnCallback(nullptr);
      ui::restoreScrollPlace(fresh->getTable(), place);
      if (unlockRow >= 0) fresh->createUnlockPopup(unlockRow);
      if (noCoins) fresh->notEnoughCoins();
      ui::swapLayer(layer, fresh);
      layer = fresh;
    }
  }
  Scene::onDesignSizeChanged(previousWinSize);
}

}  // namespace tarnwick
